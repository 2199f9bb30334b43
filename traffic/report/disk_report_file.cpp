/*
 * Adapts platform::FileWriter to the ReportFile that run_report_stage writes through;
 * report_files_in gives a factory opening each named file in one folder, in replace mode.
 */
#include "traffic/report/disk_report_file.h"

#include <memory>
#include <string>

#include "platform/file_writer.h"

namespace traffic {
namespace {

class DiskReportFile final : public ReportFile {
 public:
  explicit DiskReportFile(const std::filesystem::path& path)
      : file_(path, platform::FileWriter::Mode::replace) {}
  void write(std::string_view bytes) override { file_.write(bytes); }
  void close() override { file_.close(); }

 private:
  platform::FileWriter file_;
};

}  // namespace

CreateReportFile report_files_in(std::filesystem::path folder) {
  // The folder is moved into the lambda, so the factory keeps its own copy.
  return [folder = std::move(folder)](const std::string& name) -> std::unique_ptr<ReportFile> {
    return std::make_unique<DiskReportFile>(folder / name);
  };
}

}  // namespace traffic
