#pragma once
// The stand-in for drive A: of the original machine. Its root "A:\" is the
// directory the program starts in; every file the program touches is named
// here, both as the host path and as the DOS name shown in messages.

#include <filesystem>
#include <string>
#include <string_view>

namespace vuvodad {

class DriveA {
 public:
  // `root` stands for "A:\"; the program passes ".", tests a scratch folder.
  explicit DriveA(std::filesystem::path root) : root_(std::move(root)) {}

  // "A:\VESKA"
  std::filesystem::path veska() const { return root_ / "VESKA"; }
  // A file of "A:\VESKA", by its name there.
  std::filesystem::path state_file(std::string_view name) const { return veska() / name; }
  // "A:\HLOOKUP.KV" and "A:HLOOKUP.KV": the same file while the root is
  // the current directory of the drive, which it always is here.
  std::filesystem::path lookup_file() const { return root_ / "HLOOKUP.KV"; }

  static std::string dos_veska() { return "A:\\VESKA"; }
  static std::string dos_state_file(std::string_view name) {
    return dos_veska() + "\\" + std::string(name);
  }
  static std::string dos_lookup_file() { return "A:\\HLOOKUP.KV"; }

 private:
  std::filesystem::path root_;
};

}  // namespace vuvodad
