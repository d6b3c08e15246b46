#pragma once
// What can stand where a stored file should be, for the tables of damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/TempFolder.h"

namespace test {

enum class DamageKind { Text, Directory, Fifo, DeviceLink, Sparse, Unreadable };

// Text and Unreadable write text (the test makes the second unreadable); DeviceLink links to
// device; Sparse is a 2 GB file with nothing written in it.
inline void PlaceDamage(const std::filesystem::path& at, DamageKind kind, const std::string& text,
                        const char* device = "/dev/zero") {
  switch (kind) {
    case DamageKind::Text:
    case DamageKind::Unreadable: TempFolder::Write(at, text); break;
    case DamageKind::Directory: std::filesystem::create_directories(at / "inside"); break;
    case DamageKind::Fifo: ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); break;
    case DamageKind::DeviceLink: std::filesystem::create_symlink(device, at); break;
    case DamageKind::Sparse: {
      const int fd = ::open(at.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
      ::close(fd);
      break;
    }
  }
}

}  // namespace test
