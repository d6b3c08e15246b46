/*
 * Checks what the static file handler returns for a small web folder built anew for each test: the
 * page with its marking header at "/", and nothing for paths that leave the folder, name no file
 * or are not in plain form.
 */
#include "http/StaticFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

class StaticFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps two test programs running at once from sharing, and then
    // deleting, one folder.
    root = std::filesystem::temp_directory_path() / ("shardwick-static-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "web");
    std::ofstream(root / "web" / "index.html") << "<!doctype html>";
    // Lies one level above the served folder, so "/../secret.txt" names a file that exists and its
    // refusal cannot be put down to a missing file.
    std::ofstream(root / "secret.txt") << "not for the page";
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

TEST_F(StaticFilesTest, ThePageIsMarkedAsTheGamesServersOwn) {
  server::StaticFiles files(root / "web");
  auto page = files.Serve("/");
  ASSERT_TRUE(page.has_value());
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<!doctype html>");
  bool marked = false;
  for (const auto& [name, value] : page->headers) marked = marked || (name == "Server-Timing" && value == "shardwick-games");
  EXPECT_TRUE(marked);
}

TEST_F(StaticFilesTest, NothingOutsideTheFolderIsServed) {
  server::StaticFiles files(root / "web");
  for (const char* path : {"/../secret.txt", "/./index.html", "/missing.js", "", "index.html"}) {
    EXPECT_FALSE(files.Serve(path).has_value()) << path;
  }
}

}  // namespace
