// The one writer of the files the game makes, against what may stand in their place: planted
// links (at the name itself or at a temporary name an older game used), a folder, a FIFO, a
// missing folder, and a failure at every call it makes.
#include "backend/local/LocalFileWriter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "backend/local/LocalShareSheet.h"
#include "platform/FaultyFileSystem.h"
#include "platform/TempFolder.h"
#include "support/MemoryLog.h"

namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Nothing left beside the target under a temporary name.
int Temps(const TempFolder& dir, const std::string& name) { return dir.Count(name + ".tmp"); }

TEST(LocalFileWriter, PlantedThingsAreNeverFollowedOrWrittenInto) {
  struct Case {
    const char* name;
    void (*plant)(const TempFolder& dir, const fs::path& target, const fs::path& victim);
    bool written;
  };
  const Case cases[] = {
      {"nothing there", [](const TempFolder&, const fs::path&, const fs::path&) {}, true},
      {"an old file", [](const TempFolder&, const fs::path& t, const fs::path&) { TempFolder::Write(t, "old"); }, true},
      {"a link to a file elsewhere",
       [](const TempFolder&, const fs::path& t, const fs::path& v) { fs::create_symlink(v, t); }, true},
      {"a dangling link", [](const TempFolder& d, const fs::path& t, const fs::path&) { fs::create_symlink(d / "nowhere", t); },
       true},
      {"a link at the old fixed temporary name",
       [](const TempFolder&, const fs::path& t, const fs::path& v) { fs::create_symlink(v, fs::path(t.string() + ".tmp")); },
       true},
      {"a folder", [](const TempFolder&, const fs::path& t, const fs::path&) { fs::create_directories(t / "inside"); },
       false},
      {"a FIFO", [](const TempFolder&, const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); },
       false},
  };
  for (const Case& c : cases) {
    TempFolder dir, elsewhere;
    const fs::path target = dir / "shared_text.txt";
    const fs::path victim = elsewhere / "victim";
    TempFolder::Write(victim, "precious");
    c.plant(dir, target, victim);
    backend::LocalFileWriter writer;
    std::string error;
    EXPECT_EQ(writer.Write(target.string(), "shared", &error), c.written) << c.name;
    EXPECT_EQ(TempFolder::Read(victim), "precious") << c.name;
    if (c.written) {
      EXPECT_EQ(error, "") << c.name;
      EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::regular) << c.name;
      EXPECT_EQ(TempFolder::Read(target), "shared") << c.name;
    } else {
      EXPECT_NE(error.find("is not a regular file"), std::string::npos) << c.name << ": " << error;
      EXPECT_NE(fs::symlink_status(target).type(), fs::file_type::regular) << c.name;
    }
    EXPECT_EQ(Temps(dir, "shared_text.txt") - (fs::is_symlink(target.string() + ".tmp") ? 1 : 0), 0) << c.name;
  }
}

TEST(LocalFileWriter, AMissingFolderOrAnEmptyNameIsAFailure) {
  TempFolder dir;
  backend::LocalFileWriter writer;
  std::string error;
  EXPECT_FALSE(writer.Write((dir / "no" / "such" / "folder.png").string(), "x", &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_FALSE(writer.Write("", "x", &error));
  EXPECT_FALSE(fs::exists(dir / "no"));
}

// Each call failing in turn (a full disk at a write, an I/O error at the flush or close, a
// rename refused): the write says so, the old file is whole, and no temporary file stays.
TEST(LocalFileWriter, AFailureAtAnyCallKeepsTheOldFileAndLeavesNoTemporary) {
  int failures = 0;
  for (int call = 1;; ++call) {
    TempFolder dir;
    const fs::path target = dir / "state.json";
    TempFolder::Write(target, "old state");
    auto faulty = std::make_shared<test::FaultyFileSystem>();
    faulty->Arm(call, test::FaultyFileSystem::Fault::Fail);
    backend::LocalFileWriter writer(faulty);
    std::string error;
    const bool ok = writer.Write(target.string(), std::string(100000, 's'), &error);
    if (!faulty->Fired()) {
      EXPECT_TRUE(ok);
      break;
    }
    ++failures;
    // Only a failure past the rename (flushing the folder) leaves the new file in place.
    const std::string now = TempFolder::Read(target);
    if (ok) {
      EXPECT_EQ(now, std::string(100000, 's')) << call;
    } else {
      EXPECT_EQ(now, "old state") << call;
      EXPECT_FALSE(error.empty()) << call;
    }
    EXPECT_EQ(Temps(dir, "state.json"), 0) << call;
  }
  EXPECT_GE(failures, 5);
}

// The share text goes through the writer: a link planted at its name is replaced, not followed.
TEST(LocalShareSheet, APlantedLinkAtTheTextsNameIsNotFollowed) {
  TempFolder dir, elsewhere;
  const fs::path victim = elsewhere / "victim";
  TempFolder::Write(victim, "precious");
  fs::create_symlink(victim, dir / "shared_text.txt");
  test::MemoryLog log;
  backend::LocalShareSheet share(log);
  share.Share((dir / "shared_img.png").string(), "MyBestScore", "I scored 12");
  EXPECT_EQ(TempFolder::Read(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(dir / "shared_text.txt"));
  EXPECT_EQ(TempFolder::Read(dir / "shared_text.txt"), "MyBestScore\nI scored 12\n");
  EXPECT_TRUE(log.errors.empty());
}

}  // namespace
