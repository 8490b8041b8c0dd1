// The language manager's fixed texts (one table of twelve languages per key) and ChangeLanguage.
#include "screens/language_manager.h"

#include <array>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "screens/local_texts.h"

namespace pv {

namespace {

using Texts = std::array<std::string_view, kLanguageCount>;

// Columns: 0 Chinese (simplified), 1 Vietnamese, 2 Japanese, 3 Hindi, 4 Korean, 5 Khmer, 6 Kazakh,
// 7 Indonesian, 8 Ukrainian, 9 and 10 the two Chinese (traditional) variants, 11 English.

constexpr Texts kSettingTxt = {
    "Setting",   "Cài đặt",    "設定",         "सेटिंग", "설정", "ការកំណត់",
    "Баптаулар", "Pengaturan", "Налаштування", "設定", "設置", "Settings",
};

// A text's position is its language number, so the order must match the column list above. A row
// with fewer than twelve texts still compiles: the trailing columns become empty views, and those
// languages would get a blank label.
constexpr Texts kMusicTxt = {
    "Music", "Âm nhạc", "音楽", "संगीत", "음악", "តន្ត្រី", "Музыка", "Musik", "Музика", "音樂", "音樂", "Music",
};

constexpr Texts kSoundTxt = {
    "Sound", "Âm thanh", "サウンド", "ध्वनि", "사운드", "សំឡេង",
    "Дыбыс", "Suara",    "Звук",     "音效", "聲音",   "Sound",
};

// The heading of the language setting, translated like the rest; it is not the name of the chosen
// language.
constexpr Texts kLanguageTxt = {
    "Language", "Ngôn ngữ", "言語", "भाषा", "언어", "ភាសា",
    "Тіл",      "Bahasa",   "Мова", "語言", "語言", "Language",
};

constexpr Texts kHardCheckUnlockTxt = {
    "继续游戏解锁新关卡",
    "Tiếp tục chơi để mở khoá màn mới",
    "プレイを続けて新しいレベルを解放しよう",
    "नए स्तर अनलॉक करने के लिए खेलते रहें",
    "계속 플레이하여 새 레벨을 잠금 해제하세요",
    "បន្តលេងដើម្បីដោះសោកម្រិតថ្មី",
    "Жаңа деңгейлерді ашу үшін ойнауды жалғастырыңыз",
    "Terus mainkan untuk membuka level baru",
    "Грайте далі, щоб відкрити нові рівні",
    "繼續遊戲以解鎖新關卡",
    "繼續遊戲解鎖新關卡",
    "Keep playing to unlock new levels",
};

// The one-line wording for the same mode as kNormModeTxt, which is broken over two lines; a change
// of term belongs in both.
constexpr Texts kPlaynorTxt = {
    "开始普通模式",          "CHƠI CHẾ ĐỘ THƯỜNG",  "ノーマルモードで遊ぶ",
    "सामान्य मोड खेलें",         "일반 모드 플레이",    "លេងរបៀបធម្មតា",
    "ҚАЛЫПТЫ РЕЖИМДІ ОЙНАУ", "MAINKAN MODE NORMAL", "ГРАТИ У ЗВИЧАЙНОМУ РЕЖИМІ",
    "開始普通模式",          "開始普通模式",        "PLAY NORMAL MODE",
};

// The line breaks are part of the text and are placed by hand for each language; the Chinese
// columns are short enough to stay on one line.
constexpr Texts kNormModeTxt = {
    "普通模式",       "CHẾ ĐỘ\nTHƯỜNG", "ノーマル\nモード", "सामान्य\nमोड", "일반\n모드", "របៀប\nធម្មតា",
    "ҚАЛЫПТЫ\nРЕЖИМ", "MODE\nNORMAL",   "ЗВИЧАЙНИЙ\nРЕЖИМ", "普通模式",    "普通模式",   "NORMAL\nMODE",
};

// Several languages end in an open phrase, such as "This mode unlocks in". The menu's
// _levelHardTxt label gets only a font from this class, so its content has to be set elsewhere.
constexpr Texts kHardUnlockTxt1 = {
    "通过以下关卡后解锁此模式",
    "Chế độ này sẽ được mở khoá sau",
    "このモードは次のレベルで解放されます",
    "यह मोड इस स्तर के बाद अनलॉक होगा",
    "이 모드는 다음 레벨 이후 잠금 해제됩니다",
    "របៀបនេះនឹងដោះសោបន្ទាប់ពី",
    "Бұл режим мына деңгейден кейін ашылады",
    "Mode ini akan terbuka dalam",
    "Цей режим відкриється після",
    "通過以下關卡後解鎖此模式",
    "通過以下關卡後解鎖此模式",
    "This mode unlocks in",
};

constexpr Texts kHardUnlockTxt2 = {
    "继续游戏解锁",
    "Tiếp tục chơi để mở khoá",
    "プレイを続けて解放しよう",
    "अनलॉक करने के लिए खेलते रहें",
    "계속 플레이하여 잠금 해제",
    "បន្តលេងដើម្បីដោះសោ",
    "Ашу үшін ойнауды жалғастырыңыз",
    "Terus mainkan untuk membuka",
    "Грайте далі, щоб відкрити",
    "繼續遊戲解鎖",
    "繼續遊戲解鎖",
    "Keep playing to unlock",
};

constexpr Texts kCompleteTxt = {
    "闯关成功!", "Hoàn thành!", "クリア!",   "पूरा हुआ!",   "완료!",     "បានបញ្ចប់!",
    "Аяқталды!", "Selesai!",    "Пройдено!", "過關成功!", "闖關成功!", "Complete!",
};

constexpr Texts kDoubleColTxt = {
    "收集双倍金币",     "Nhận gấp đôi", "2倍ゲット",     "दोगुना इकट्ठा करें",
    "두 배 받기",       "ប្រមូលទ្វេដង",    "Екі есе жинау", "Kumpulkan Dobel",
    "Зібрати подвійно", "領取雙倍金幣", "收集雙倍金幣",  "Collect Double",
};

constexpr Texts kCol3StarTxt = {
    "收集全部3颗星?",
    "Nhận đủ 3 sao?",
    "3つの星をすべて集める?",
    "सभी 3 सितारे इकट्ठा करें?",
    "별 3개를 모두 모을까요?",
    "ប្រមូលផ្កាយទាំង 3?",
    "Барлық 3 жұлдызды жинайсыз ба?",
    "Kumpulkan 3 bintang?",
    "Зібрати всі 3 зірки?",
    "收集全部3顆星?",
    "收集全部3顆星?",
    "Collect all 3 stars?",
};

// Capitals are written into the text itself for the scripts that have them; nothing in this class
// changes case.
constexpr Texts kRateUsTxt = {
    "给我们打分",      "ĐÁNH GIÁ CHÚNG TÔI", "評価する",    "हमें रेट करें",   "평가하기",   "វាយតម្លៃយើង",
    "БІЗДІ БАҒАЛАҢЫЗ", "TINGKATKAN KAMI",    "ОЦІНІТЬ НАС", "給我們評分", "給我們打分", "RATE US",
};

constexpr Texts kRateTxt = {
    "你喜欢玩这个游戏吗?",
    "Bạn có thích chơi trò chơi này không?",
    "このゲームは楽しいですか?",
    "क्या आपको यह गेम खेलना पसंद है?",
    "이 게임이 재미있으신가요?",
    "តើអ្នកចូលចិត្តលេងហ្គេមនេះទេ?",
    "Сізге бұл ойын ұнай ма?",
    "Apakah Anda suka bermain game ini?",
    "Вам подобається грати в цю гру?",
    "你喜歡玩這個遊戲嗎?",
    "你喜歡玩這個遊戲嗎?",
    "Do you enjoy playing this game?",
};

// Fills the level scene's label. kConfTxt holds the same words for the persistent popups, so a
// correction here usually belongs there too.
constexpr Texts kConfirmTxt = {
    "确认",   "Xác nhận",      "確認",        "पुष्टि करें", "확인", "បញ្ជាក់",
    "Растау", "Mengonfirmasi", "Підтвердити", "確認",    "確認", "Confirm",
};

constexpr Texts kPreviewTxt = {
    "新造型",     "Diện mạo mới",     "新しい見た目", "नया रूप", "새로운 모습", "រូបរាងថ្មី",
    "Жаңа бейне", "Kustomisasi Baru", "Новий образ",  "新造型", "新造型",      "New Look",
};

constexpr Texts kPreTxt = {
    "喜欢这个新造型吗?",
    "Bạn có thích diện mạo mới này không?",
    "この新しい見た目は気に入りましたか?",
    "क्या आपको यह नया रूप पसंद है?",
    "이 새로운 모습이 마음에 드세요?",
    "តើអ្នកចូលចិត្តរូបរាងថ្មីនេះទេ?",
    "Бұл жаңа бейне сізге ұнай ма?",
    "Apa kamu suka tampilan baru ini?",
    "Тобі подобається цей новий образ?",
    "喜歡這個新造型嗎?",
    "喜歡這個新造型嗎?",
    "Do you like this new look?",
};

constexpr Texts kTryTxt = {
    "试用",        "Thử",  "試す",       "आज़माएँ", "체험", "សាកល្បង",
    "Байқап көру", "Coba", "Спробувати", "試用",  "試用", "Try",
};

// The number is written into every translation. It matches the 5 that PrefManager::SetPreview
// stores as the trial length, so changing that length means editing all twelve texts.
constexpr Texts k5lvlTxt = {
    "5关",        "trong 5 màn",   "5レベル",     "5 स्तरों के लिए", "5레벨 동안", "សម្រាប់ 5 កម្រិត",
    "5 деңгейге", "untuk 5 level", "на 5 рівнів", "5關",          "5關",        "for 5 levels",
};

// One text serves a whole list of labels: ApplyGameplay gives it to each entry of _collectTxt.
constexpr Texts kCollectTxt = {
    "收集",  "Nhận",      "ゲット",  "इकट्ठा करें", "받기", "ប្រមូល",
    "Жинау", "Kumpulkan", "Зібрати", "領取",     "收集", "Collect",
};

constexpr Texts kSkipTxt = {
    "放弃",   "Bỏ qua", "スキップ",   "छोड़ें",  "건너뛰기", "រំលង",
    "Өткізу", "Lewati", "Пропустити", "跳過", "放棄",     "Skip",
};

constexpr Texts kRetryTxt = {
    "重来",     "Chơi lại",  "リトライ", "फिर से कोशिश करें", "다시 하기", "លេងម្ដងទៀត",
    "Қайталау", "Coba lagi", "Ще раз",   "重來",           "重來",      "Retry",
};

// A replaced wording can be longer or shorter than before, while the underline bars have fixed
// sizes for each language in UnderlineBarsFor; check the two together.
constexpr Texts kNoTxt = {
    "不,谢谢", "Không, cảm ơn", "いいえ、けっこうです", "नहीं, धन्यवाद", "아니요, 괜찮아요",
    "ទេ អរគុណ", "Жоқ, рахмет",   "Tidak, terima kasih",  "Ні, дякую",   "不用了,謝謝",
    "不,謝謝", "No, thanks",
};

constexpr Texts kCustomTxt = {
    "更换造型",        "Đổi diện mạo", "着せ替え",      "रूप बदलें",   "꾸미기",   "ប្ដូររូបរាង",
    "Бейнені өзгерту", "Kustomisasi",  "Змінити образ", "更換造型", "更換造型", "Customize",
};

constexpr Texts kConfTxt = {
    "确认",   "Xác nhận",      "確認",        "पुष्टि करें", "확인", "បញ្ជាក់",
    "Растау", "Mengonfirmasi", "Підтвердити", "確認",    "確認", "Confirm",
};

// The two traditional Chinese columns differ here in wording and in line breaks, so neither can be
// filled by copying the other.
constexpr Texts kNoInternetTxt = {
    "No Internet\nConnection",
    "Không có kết nối\nInternet",
    "インターネットに\n接続されていません",
    "इंटरनेट\nकनेक्शन नहीं है",
    "인터넷 연결이\n없습니다",
    "គ្មានការតភ្ជាប់\nអ៊ីនធឺណិត",
    "Интернет\nбайланысы жоқ",
    "Tidak ada koneksi\ninternet",
    "Немає підключення\nдо Інтернету",
    "網路斷線",
    "無網絡\n連接",
    "No Internet\nConnection",
};

constexpr Texts kTryAgainTxt = {
    "Please try again.",
    "Vui lòng thử lại.",
    "もう一度お試しください。",
    "कृपया फिर से प्रयास करें।",
    "다시 시도해 주세요.",
    "សូមព្យាយាមម្ដងទៀត។",
    "Қайталап көріңіз.",
    "Silakan coba lagi",
    "Спробуйте ще раз.",
    "請再試一次。",
    "請重試。",
    "Please try again.",
};

// Ties a key's field name to its table. The entry points to the table rather than copying it,
// which works in a constant expression because the tables have static storage.
struct KeyEntry {
    std::string_view name;
    const Texts* texts;
};

// In the order of TextKey.
constexpr std::array<KeyEntry, kTextKeyCount> kKeys = {{
    {"_settingTxt", &kSettingTxt},
    {"_musicTxt", &kMusicTxt},
    {"_soundTxt", &kSoundTxt},
    {"_languageTxt", &kLanguageTxt},
    {"_hardCheckUnlockTxt", &kHardCheckUnlockTxt},
    {"_playnorTxt", &kPlaynorTxt},
    {"_normModeTxt", &kNormModeTxt},
    {"_hardUnlockTxt1", &kHardUnlockTxt1},
    {"_hardUnlockTxt2", &kHardUnlockTxt2},
    {"_completeTxt", &kCompleteTxt},
    {"_doubleColTxt", &kDoubleColTxt},
    {"_col3StarTxt", &kCol3StarTxt},
    {"_rateUsTxt", &kRateUsTxt},
    {"_rateTxt", &kRateTxt},
    {"_confirmTxt", &kConfirmTxt},
    {"_previewTxt", &kPreviewTxt},
    {"_preTxt", &kPreTxt},
    {"_tryTxt", &kTryTxt},
    {"_5lvlTxt", &k5lvlTxt},
    {"_collectTxt", &kCollectTxt},
    {"_skipTxt", &kSkipTxt},
    {"_retryTxt", &kRetryTxt},
    {"_noTxt", &kNoTxt},
    {"_customTxt", &kCustomTxt},
    {"_confTxt", &kConfTxt},
    {"_noInternetTxt", &kNoInternetTxt},
    {"_tryAgainTxt", &kTryAgainTxt},
}};

}  // namespace

// Uses the key as an index into kKeys and the language as an index into that table: tryTxt is key
// 17, so language 7 gives "Coba". An entry out of TextKey order would still compile and return
// another key's text. The view points at a string literal and stays valid for the whole run; a key
// or language out of range gives an empty view.
std::string_view LanguageText(TextKey key, int language) {
    auto k = static_cast<size_t>(key);
    if (k >= kKeys.size() || language < 0 || language >= kLanguageCount) return {};
    return (*kKeys[k].texts)[static_cast<size_t>(language)];
}

// Shares the order of kKeys with LanguageText. The result is the record's field name and not
// always the enumerator with an underscore: fiveLvlTxt gives "_5lvlTxt".
std::string_view TextKeyName(TextKey key) {
    auto k = static_cast<size_t>(key);
    return k < kKeys.size() ? kKeys[k].name : std::string_view{};
}

// The four numbers are noWidth, noY, tryWidth and tryY, in that order. Language 7, for example,
// makes the underNo bar 300 wide at y 25 and the underTry bar 280 wide at y 12.5. A new language
// needs a case here as well as a column in each table, or its bars are left as they were.
std::optional<UnderlineBars> UnderlineBarsFor(int language) {
    switch (language) {
        case 0:
            return UnderlineBars{300, 10, 160, 5};
        case 1:
            return UnderlineBars{300, 20, 160, 5};
        case 2:
            return UnderlineBars{300, 20, 410, 15};
        case 3:
            return UnderlineBars{300, 10, 420, 5};
        case 4:
            return UnderlineBars{300, 20, 300, 5};
        case 5:
            return UnderlineBars{180, 15, 180, 15};
        case 6:
            return UnderlineBars{300, 10, 300, 5};
        case 7:
            return UnderlineBars{300, 25, 280, 12.5f};
        case 8:
        case 9:
        case 10:
            return UnderlineBars{300, 5, 350, 10};
        case 11:
            return UnderlineBars{300, 10, 160, 5};
        // An empty result differs from a zeroed UnderlineBars, which would shrink both bars to no
        // width.
        default:
            return std::nullopt;
    }
}

// The quoted names are the keys under which the values are visited, so renaming one also means
// changing the data that uses it. The three records go through the RecordFieldTraits
// specialisations in the header.
void LanguageManager::Fields(FieldVisitor& f) {
    f("mainScreen", mainScreen);
    f("playScreen", playScreen);
    f("prefScreen", prefScreen);
    f("engFont", engFont);
    f("otherFont", otherFont);
    f("viFont", viFont);
}

// Updates one record per call, so a language switch needs a call for each scene number whose
// labels are on view. The current language is read afresh every time and no earlier choice is
// remembered; the font is picked once and shared by all labels of the record.
void LanguageManager::ChangeLanguage(int scene) {
    // Leaves before the language and font are looked up, so an unknown scene number has no effect
    // at all.
    if (scene < 0 || scene > 2) return;
    int language = CurrentLanguage(world());
    const std::string& font = PickFont(LanguageManagerFont(language), engFont, otherFont, viFont);
    switch (scene) {
        case 0:
            ApplyPref(font, language);
            break;
        case 1:
            ApplyMain(font, language);
            break;
        case 2:
            ApplyGameplay(font, language);
            break;
    }
}

// Every label of the three records passes through here. The font is set before the text and
// regardless of whether there is a text, which is how a label without a key still follows the
// language. The name serves only the warning.
void LanguageManager::Apply(Ref<Label>& label, const char* name, const std::string& font,
                            std::optional<TextKey> key, int language) {
    if (!label) {
        // A hole in the record is a scene error; the other labels still switch.
        LogWarn(Format("LanguageManager on '{}': no label for {}", gameObject()->name, name));
        return;
    }
    label->SetFont(font);
    // Without the language check, LanguageText would return an empty view and the label would be
    // blanked; this way it keeps the text it has.
    if (!key || language < 0 || language >= kLanguageCount) return;
    label->SetText(std::string(LanguageText(*key, language)));
}

// Each line pairs a label with its key by hand, and the compiler cannot notice a mismatch: a wrong
// key shows another label's text. The same holds for the two methods below.
void LanguageManager::ApplyPref(const std::string& font, int language) {
    auto& r = prefScreen;
    Apply(r._customTxt, "_customTxt", font, TextKey::customTxt, language);
    Apply(r._confTxt, "_confTxt", font, TextKey::confTxt, language);
    Apply(r._noInternetTxt, "_noInternetTxt", font, TextKey::noInternetTxt, language);
    Apply(r._tryAgainTxt, "_tryAgainTxt", font, TextKey::tryAgainTxt, language);
}

void LanguageManager::ApplyMain(const std::string& font, int language) {
    auto& r = mainScreen;
    Apply(r._settingTxt, "_settingTxt", font, TextKey::settingTxt, language);
    Apply(r._musicTxt, "_musicTxt", font, TextKey::musicTxt, language);
    Apply(r._soundTxt, "_soundTxt", font, TextKey::soundTxt, language);
    Apply(r._languageTxt, "_languageTxt", font, TextKey::languageTxt, language);
    Apply(r._hardCheckUnlockTxt, "_hardCheckUnlockTxt", font, TextKey::hardCheckUnlockTxt, language);
    Apply(r._playnorTxt, "_playnorTxt", font, TextKey::playnorTxt, language);
    Apply(r._normModeTxt, "_normModeTxt", font, TextKey::normModeTxt, language);
    Apply(r._hardUnlockTxt1, "_hardUnlockTxt1", font, TextKey::hardUnlockTxt1, language);
    Apply(r._hardUnlockTxt2, "_hardUnlockTxt2", font, TextKey::hardUnlockTxt2, language);
    // No key is passed, so this label changes font and keeps its text, whatever the language.
    Apply(r._levelHardTxt, "_levelHardTxt", font, std::nullopt, language);
}

void LanguageManager::ApplyGameplay(const std::string& font, int language) {
    auto& r = playScreen;
    Apply(r._completeTxt, "_completeTxt", font, TextKey::completeTxt, language);
    Apply(r._doubleColTxt, "_doubleColTxt", font, TextKey::doubleColTxt, language);
    Apply(r._col3StarTxt, "_col3StarTxt", font, TextKey::col3StarTxt, language);
    Apply(r._rateUsTxt, "_rateUsTxt", font, TextKey::rateUsTxt, language);
    Apply(r._rateTxt, "_rateTxt", font, TextKey::rateTxt, language);
    Apply(r._confirmTxt, "_confirmTxt", font, TextKey::confirmTxt, language);
    Apply(r._previewTxt, "_previewTxt", font, TextKey::previewTxt, language);
    Apply(r._preTxt, "_preTxt", font, TextKey::preTxt, language);
    Apply(r._tryTxt, "_tryTxt", font, TextKey::tryTxt, language);
    Apply(r._5lvlTxt, "_5lvlTxt", font, TextKey::fiveLvlTxt, language);
    // An empty list is passed over without a warning, unlike a missing single label; a hole inside
    // the list is reported once per entry, under the same name.
    for (auto& label : r._collectTxt)
        Apply(label, "_collectTxt", font, TextKey::collectTxt, language);
    for (auto& label : r._skipTxt)
        Apply(label, "_skipTxt", font, TextKey::skipTxt, language);
    Apply(r._retryTxt, "_retryTxt", font, TextKey::retryTxt, language);
    Apply(r._noTxt, "_noTxt", font, TextKey::noTxt, language);

    auto bars = UnderlineBarsFor(language);
    // Leaves the bars alone for a language without sizes. Since this ends the method, label
    // updates added later belong above it, or they would be skipped for such a language.
    if (!bars) return;
    PlaceBar(r.underNo, "underNo", bars->noWidth, bars->noY);
    PlaceBar(r.underTry, "underTry", bars->tryWidth, bars->tryY);
}

// Sets absolute values, so calling it again for the same language changes nothing further. A
// missing bar is reported and the other one is still placed.
void LanguageManager::PlaceBar(Ref<RectTransform>& bar, const char* name, float width, float y) {
    if (!bar) {
        LogWarn(Format("LanguageManager on '{}': no underline bar {}", gameObject()->name, name));
        return;
    }
    bar->SetSize({width, kUnderlineHeight});
    // Overwrites all three coordinates: any authored x or z offset of the bar is lost, and only y
    // varies with the language.
    bar->transform().SetLocalPosition({0, y, 0});
}

}  // namespace pv
