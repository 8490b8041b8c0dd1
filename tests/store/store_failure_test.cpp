// Writes that fail: kept in memory, reported, tried again; a held lock never stalls; batches are whole.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/store.h"
#include "store_test_util.h"

namespace pv {
namespace {

namespace fs = std::filesystem;

// Checks what the store does when a write cannot reach its file, using a memory store told to fail
// and SQLite stores blocked by a lock or by file permissions. A failed change stays readable from
// the store and is listed as unsaved until a later write or flush succeeds. The lock tests close
// the store and open the file again, since the same store would answer from what it remembers and
// not from the disk.
struct Failure {
    std::vector<std::string> keys;
    std::string why;
};

TEST(StoreFailure, AFailedWriteIsAnsweredKeptInMemoryAndSavedByTheNextSuccess) {
    auto store = MakeMemoryStore();
    std::vector<Failure> failures;
    store->SetFailureListener([&](const std::vector<std::string>& k, const std::string& w) {
        failures.push_back({k, w});
    });
    ASSERT_TRUE(store->SetInt("Gold", 10));
    store->SetFailing("disk full");
    EXPECT_FALSE(store->SetInt("SelectedLevel", 5));
    EXPECT_FALSE(store->SetString("LevelStar", R"({"1":[3]})"));
    EXPECT_FALSE(store->DeleteKey("Gold"));
    // What the player did is what the game reads, saved or not.
    EXPECT_EQ(store->GetInt("SelectedLevel", 1), 5);
    EXPECT_EQ(store->GetString("LevelStar"), R"({"1":[3]})");
    EXPECT_FALSE(store->HasKey("Gold"));
    // The list is sorted and includes a key whose deletion failed: Gold is still saved as 10, so
    // its removal counts as unsaved. The last report below carries this whole backlog, not just
    // the key that failed last.
    EXPECT_EQ(store->UnsavedKeys(), (std::vector<std::string>{"Gold", "LevelStar", "SelectedLevel"}));
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_EQ(failures.back().why, "disk full");
    EXPECT_EQ(failures.back().keys.size(), 3u);

    EXPECT_FALSE(store->Flush());
    store->SetFailing("");
    // Music is a new key, so the empty backlog after it shows that one successful write also saves
    // the three earlier changes.
    EXPECT_TRUE(store->SetInt("Music", 1));
    EXPECT_FALSE(store->HasUnsaved());
    EXPECT_TRUE(store->Flush());
}

TEST(StoreFailure, ABatchIsOneWrite) {
    auto store = MakeMemoryStore();
    int before = store->writes();
    {
        StoreBatch batch(*store);
        store->SetInt("Gold", 20);
        store->SetString("LevelStar", R"({"1":[3,0]})");
        EXPECT_EQ(store->writes(), before);
        EXPECT_TRUE(batch.Commit());
    }
    // Counted after the scope ends, so an extra write from the batch's destructor after Commit
    // would show up here.
    EXPECT_EQ(store->writes(), before + 1);
    EXPECT_FALSE(store->HasUnsaved());
}

// A second connection that takes the write lock and holds it, as another process would.
struct LockHolder {
    explicit LockHolder(const fs::path& file) {
        sqlite3_open(file.c_str(), &db);
        held = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Committing ends the transaction and drops the lock. Setting db to null makes a second call
    // harmless, which matters because a test may release early and the destructor calls this
    // again.
    void Release() {
        if (db) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    ~LockHolder() { Release(); }
    sqlite3* db = nullptr;
    bool held = false;
};

TEST(StoreFailure, ALockedProfileKeepsTheWriteAndSavesItOnceTheLockIsGone) {
    fs::path dir = test::ScratchDir("locked");
    fs::path file = dir / kProfileFileName;
    std::string error;
    auto store = OpenSqliteStore(file.string(), error);
    ASSERT_TRUE(store) << error;
    ASSERT_TRUE(store->SetInt("SelectedLevel", 1));
    {
        LockHolder lock(file);
        ASSERT_TRUE(lock.held);
        EXPECT_FALSE(store->SetInt("SelectedLevel", 4));
        EXPECT_EQ(store->GetInt("SelectedLevel", 0), 4);
        EXPECT_EQ(store->UnsavedKeys(), (std::vector<std::string>{"SelectedLevel"}));
        lock.Release();
        EXPECT_TRUE(store->Flush());
    }
    // Closed first so that the value read below comes from the file; 1 would mean that the flush
    // did not reach it.
    store.reset();
    auto reopened = OpenSqliteStore(file.string(), error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(reopened->GetInt("SelectedLevel", 0), 4);
    fs::remove_all(dir);
}

TEST(StoreFailure, AFailedBatchLeavesNoneOfItOnDisk) {
    fs::path dir = test::ScratchDir("batch");
    fs::path file = dir / kProfileFileName;
    std::string error;
    auto store = OpenSqliteStore(file.string(), error);
    ASSERT_TRUE(store) << error;
    {
        LockHolder lock(file);
        // Declared after the lock and so destroyed before it: whatever the batch does at the end
        // of its scope still meets a locked file.
        StoreBatch batch(*store);
        store->SetString("LevelStar", R"({"1":[3]})");
        store->SetInt("Gold", 20);
        EXPECT_FALSE(batch.Commit());
    }
    // The lock is gone, but nothing retried: the disk must hold neither half.
    store.reset();
    auto reopened = OpenSqliteStore(file.string(), error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_FALSE(reopened->HasKey("LevelStar"));
    EXPECT_FALSE(reopened->HasKey("Gold"));
    fs::remove_all(dir);
}

// Permissions do not bind the superuser, so the opening runs in a child as an ordinary user.
std::string OpenAsNobody(const fs::path& file) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The group is dropped before the user, because a process that has given up root may no
        // longer change its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string error;
        auto store = OpenSqliteStore(file.string(), error);
        std::string answer = store ? "opened" : error;
        if (write(fds[1], answer.data(), answer.size()) < 0) _exit(4);
        // _exit ends the child without running the test program's exit handlers or flushing
        // buffers copied by fork.
        _exit(0);
    }
    // The parent must close its own write end, or read would never see the end of the data and the
    // loop would hang.
    close(fds[1]);
    std::string answer;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        answer.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return answer;
}

TEST(StoreFailure, AReadOnlyFileIsRefusedLikeAReadOnlyFolder) {
    fs::path dir = test::ScratchDir("readonly");
    fs::path file = dir / kProfileFileName;
    {
        std::string error;
        auto store = OpenSqliteStore(file.string(), error);
        ASSERT_TRUE(store) << error;
        store->SetInt("Gold", 7);
    }
    for (const char* companion : {"-wal", "-shm"})
        fs::remove(file.string() + companion);
    // The folder is open to everyone and the file is not writable, so a refusal comes from the
    // file's mode. The second half swaps this: a writable file in a folder where nothing can be
    // created.
    chmod(dir.c_str(), 0777);
    chmod(file.c_str(), 0444);
    std::string answer = OpenAsNobody(file);
    EXPECT_NE(answer.find("read-only"), std::string::npos) << answer;
    EXPECT_NE(answer.find(file.string()), std::string::npos) << answer;

    chmod(file.c_str(), 0666);
    chmod(dir.c_str(), 0555);
    answer = OpenAsNobody(file);
    EXPECT_NE(answer.find("read-only"), std::string::npos) << answer;
    // Deleting the file needs write access to its folder, so the owner gets it back first.
    chmod(dir.c_str(), 0755);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pv
