#pragma once
// Writes a whole file the game makes (a shared picture, its text, a screenshot, a state file)
// so that a planted link or a stale file in its place is never followed or written into, and a
// failed write never passes for a saved file.
#include <string>
#include <string_view>

namespace eng {

class FileWriter {
 public:
  virtual ~FileWriter() = default;
  // True once path holds bytes and nothing else; *error says why not otherwise, and whatever
  // was at path before is left as it was.
  virtual bool Write(const std::string& path, std::string_view bytes, std::string* error) = 0;
};

}  // namespace eng
