// Reading lines through a file channel: bytes per second for short data
// lines and for lines up to the longest a channel takes, which must cost the
// same per byte.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/file_channel.h"

namespace {

// A temporary file of about 16 MB in lines of the given length.
class LineFile {
 public:
  explicit LineFile(std::size_t lineLength) {
    const int fd = ::mkstemp(path_.data());
    if (fd < 0) std::abort();
    const std::string line = std::string(lineLength, '7') + "\r\n";
    std::string bytes;
    while (bytes.size() < (16u << 20)) bytes += line;
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
    ::close(fd);
    size_ = bytes.size();
  }
  ~LineFile() { ::unlink(path_.c_str()); }
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;
  const std::string& path() const { return path_; }
  std::size_t size() const { return size_; }

 private:
  std::string path_ = "/tmp/lamso5-lines-XXXXXX";
  std::size_t size_ = 0;
};

void readLines(benchmark::State& state) {
  const LineFile file(static_cast<std::size_t>(state.range(0)));
  std::string line;
  for (auto _ : state) {
    lamso5::files::FileChannel channel("bench", {});
    if (channel.openForReading(file.path()) != 0) std::abort();
    while (channel.readLine(line) == lamso5::files::ReadStatus::Ok) benchmark::DoNotOptimize(line.data());
    if (channel.status().condition() != lamso5::files::ChannelCondition::EndOfFile) std::abort();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(readLines)->Arg(80)->Arg(4096)->Arg(lamso5::files::MaxLineLength)->Unit(benchmark::kMillisecond);

}  // namespace
