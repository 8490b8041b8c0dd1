// Notices to the player: a profile that cannot be written (progress goes on in memory) and a level that
// cannot be loaded.
#include "progress/notices.h"

#include <array>

#include "screens/local_texts.h"

namespace pv {

namespace {

// A language without its own text (a number out of range, or one added later) gets that of language 0.
std::string_view Pick(const std::array<std::string_view, kLanguageCount>& texts, int language) {
    if (language < 0 || language >= static_cast<int>(texts.size())) language = 0;
    std::string_view text = texts[static_cast<size_t>(language)];
    return text.empty() ? texts[0] : text;
}

}  // namespace

std::string_view SaveFailedText(int language) {
    static constexpr std::array<std::string_view, kLanguageCount> kTexts = {
        "进度无法保存，退出游戏后将会丢失。",
        "Không thể lưu tiến độ. Tiến độ sẽ mất khi bạn thoát trò chơi.",
        "進行状況を保存できません。ゲームを終了すると失われます。",
        "प्रगति सहेजी नहीं जा सकती। गेम बंद करने पर यह खो जाएगी।",
        "진행 상황을 저장할 수 없습니다. 게임을 종료하면 사라집니다.",
        "មិនអាចរក្សាទុកវឌ្ឍនភាពបានទេ។ វានឹងបាត់បង់ពេលអ្នកចាកចេញពីហ្គេម។",
        "Прогресті сақтау мүмкін емес. Ойыннан шыққанда ол жоғалады.",
        "Progres tidak dapat disimpan. Progres akan hilang saat Anda keluar dari game.",
        "Не вдається зберегти прогрес. Його буде втрачено після виходу з гри.",
        "無法儲存進度，離開遊戲後將會遺失。",
        "無法儲存進度，離開遊戲後將會遺失。",
    };
    return Pick(kTexts, language);
}

std::string_view LevelBrokenText(int language) {
    static constexpr std::array<std::string_view, kLanguageCount> kTexts = {
        "这一关无法加载，请选择其他关卡。",
        "Không thể tải màn chơi này. Hãy chọn màn khác.",
        "このステージを読み込めません。別のステージを選んでください。",
        "यह स्तर लोड नहीं हो सका। कृपया कोई दूसरा स्तर चुनें।",
        "이 레벨을 불러올 수 없습니다. 다른 레벨을 선택하세요.",
        "មិនអាចផ្ទុកកម្រិតនេះបានទេ។ សូមជ្រើសរើសកម្រិតផ្សេង។",
        "Бұл деңгейді жүктеу мүмкін емес. Басқа деңгейді таңдаңыз.",
        "Level ini tidak dapat dimuat. Silakan pilih level lain.",
        "Не вдається завантажити цей рівень. Оберіть інший рівень.",
        "無法載入這一關，請選擇其他關卡。",
        "無法載入這一關，請選擇其他關卡。",
    };
    return Pick(kTexts, language);
}

}  // namespace pv
