/*
 * Tests search_state_files on a scratch folder. Only regular files are kept: links are followed,
 * and dangling links, FIFOs, subfolders and names beginning with a dot are left out. The kept
 * names come in ascending byte order. Names with a CR, LF or Ctrl-Z go to skipped, and so does a
 * 15-byte name, while a 14-byte one is kept. A missing VESKA, or a VESKA that is a file, stops
 * with path_not_found. The last test checks printable_name's escapes.
 */
#include "vuvodad/state_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "vuvodad/dos_errors.h"
#include "platform/testing/program_run.h"

namespace vuvodad {
namespace {

using ScratchFolder = platform::testing::TempFolder;

TEST(StateDirectory, OrdinaryFilesInByteOrder) {
  ScratchFolder folder;
  // "SUB/AK" makes a subfolder, which is not a regular file; ".hidden" begins with a dot.
  for (const char* name : {"TX", "AL", "NY.OLD", "a", "\xc3\x84K", "B C", ".hidden", "SUB/AK"}) {
    folder.write(std::filesystem::path("VESKA") / name, "X\r\n");
  }
  const auto veska = folder.path() / "VESKA";
  std::filesystem::create_symlink(veska / "AL", veska / "LINK");
  // fstatat follows the link and fails, so DANGLING is left out while LINK counts as a file.
  std::filesystem::create_symlink(veska / "NONE", veska / "DANGLING");
  ASSERT_EQ(::mkfifo((veska / "PIPE").c_str(), 0600), 0);

  const StateListing listing = search_state_files(DriveA(folder.path()));
  EXPECT_EQ(listing.names,
            (std::vector<std::string>{"AL", "B C", "LINK", "NY.OLD", "TX", "a", "\xc3\x84K"}));
  EXPECT_TRUE(listing.skipped.empty());
}

TEST(StateDirectory, NamesThatFileDatCannotCarryAreSetAside) {
  ScratchFolder folder;
  for (const char* name : {"AL", "NY\r", "N\nJ", "Z\x1a", "ABCDEFGHIJKLMN", "PENNSYLVANIA.DA"}) {
    folder.write(std::filesystem::path("VESKA") / name, "X\r\n");
  }
  const StateListing listing = search_state_files(DriveA(folder.path()));
  EXPECT_EQ(listing.names, (std::vector<std::string>{"ABCDEFGHIJKLMN", "AL"}));
  EXPECT_EQ(listing.skipped,
            (std::vector<std::string>{"N\nJ", "NY\r", "PENNSYLVANIA.DA", "Z\x1a"}));
}

TEST(StateDirectory, MissingFolderIsAPathNotFound) {
  ScratchFolder folder;
  const auto code_of_search = [&] {
    try {
      search_state_files(DriveA(folder.path()));
    } catch (const RuntimeStop& stop) {
      EXPECT_EQ(stop.location, "search of A:\\VESKA\\*.*");
      return stop.code;
    }
    return 0;
  };
  EXPECT_EQ(code_of_search(), path_not_found);
  // A file named VESKA gives ENOTDIR and also stops with 3.
  folder.write("VESKA", "a file, not a folder");
  EXPECT_EQ(code_of_search(), path_not_found);
}

TEST(StateDirectory, EmptyFolderHoldsNoFiles) {
  ScratchFolder empty;
  std::filesystem::create_directory(empty.path() / "VESKA");
  const StateListing listing = search_state_files(DriveA(empty.path()));
  EXPECT_TRUE(listing.names.empty());
  EXPECT_TRUE(listing.skipped.empty());
}

TEST(StateDirectory, PrintableName) {
  EXPECT_EQ(printable_name("NY.OLD"), "NY.OLD");
  // ESC, the backslash and 0xC3 each become \xNN, so an escaped backslash cannot be mistaken for
  // an escape.
  EXPECT_EQ(printable_name("N\nJ\x1b[31m\\\xc3"), "N\\x0AJ\\x1B[31m\\x5C\\xC3");
}

}  // namespace
}  // namespace vuvodad
