// Fuzz target: the data set reader on arbitrary file contents. Every data
// set it reads that the writer can hold must survive a write and a second
// read unchanged in its written form.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "datafile/data_set_reader.h"
#include "datafile/data_set_writer.h"
#include "interactive/data_file_flows.h"
#include "fuzz_console.h"

namespace lamso5::fuzz {
namespace {

constexpr int MaxDataSets = 64;

void writeWholeFile(const char* name, const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  require(fd >= 0);
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    require(n > 0);
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

// Writes the data set with the program's writer, reads it back over a copy
// and compares the written forms.
void checkRoundTrip(const ProblemDataSet& dataSet, terminal::Terminal& terminal) {
  if (!datafile::unwritableField(dataSet).empty()) return;
  files::FileChannel out("dataOutput", {});
  require(out.openForWriting("ROUND.DAT") == 0);
  std::string badField;
  require(datafile::writeDataSetRecords(out.records(), dataSet, badField));
  require(out.close() == 0);

  files::FileChannel in("modifyInput", {});
  require(in.openForReading("ROUND.DAT") == 0);
  ProblemDataSet reread = dataSet;
  require(interactive::readDataSet(in, reread, terminal) == datafile::ReadOutcome::Read);
  require(datafile::dataSetLines(reread) == datafile::dataSetLines(dataSet));
  require(interactive::readDataSet(in, reread, terminal) == datafile::ReadOutcome::EndOfFile);
}

}  // namespace
}  // namespace lamso5::fuzz

namespace {
char workDirectory[] = "/tmp/lamso5-fuzz-XXXXXX";

void removeWorkDirectory() {
  ::unlink("FUZZ.DAT");
  ::unlink("ROUND.DAT");
  ::rmdir(workDirectory);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The channels name files in the current directory: work in a fresh one.
  if (::mkdtemp(workDirectory) == nullptr || ::chdir(workDirectory) != 0) std::abort();
  std::atexit(removeWorkDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lamso5;
  fuzz::writeWholeFile("FUZZ.DAT", data, size);
  fuzz::FuzzConsole console(nullptr, 0);
  terminal::Terminal terminal(console);
  files::FileChannel channel("analysisInput", {});
  fuzz::require(channel.openForReading("FUZZ.DAT") == 0);
  ProblemDataSet dataSet;
  for (int i = 0; i < fuzz::MaxDataSets; ++i) {
    if (interactive::readDataSet(channel, dataSet, terminal) != datafile::ReadOutcome::Read) break;
    fuzz::checkRoundTrip(dataSet, terminal);
  }
  return 0;
}
