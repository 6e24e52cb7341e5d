// The sample data files of examples/: each is what the writer makes of data
// sets built here, reads back to them, and passes the analysis input check.
// LAMSO5_REGENERATE_EXAMPLES=1 writes them anew from these data sets.
#include <memory>

#include "classic/engine.h"
#include "datafile/data_set_reader.h"
#include "datafile/data_set_writer.h"
#include "datafile/sample_data_sets.h"
#include "interactive/data_file_fixture.h"
#include "support/input_error_print.h"

namespace lamso5::datafile {
namespace {

using testsupport::crlfLines;
using testsupport::readFile;
using testsupport::StringSink;
using testsupport::writeFile;

// An unset variable gives a null pointer, so the pointer is tested before a string is made from
// it. Just the exact text 1 counts: 0, yes or an empty value leave the sample files untouched.
bool regenerating() {
  const char* flag = std::getenv("LAMSO5_REGENERATE_EXAMPLES");
  return flag && std::string(flag) == "1";
}

class ExampleFileTest : public interactive::DataFileTest {
 protected:
  ExampleFileTest() : examples_(LAMSO5_EXAMPLES_FOLDER) {}

  // The file's bytes as the writer produces them through an output channel.
  std::string writtenByTheWriter(const ExampleFile& example) {
    // Puts the example's data sets into one file in list order and closes the channel before
    // reading, so the bytes returned are those of the finished file. The checks are EXPECT because
    // the fatal ASSERT macros cannot be used in a function that returns a value.
    files::FileChannel& output = channels().dataOutput;
    EXPECT_EQ(output.openForWriting(example.fileName), 0);
    for (const ProblemDataSet& d : example.dataSets) {
      std::string badField;
      EXPECT_TRUE(writeDataSetRecords(output.records(), d, badField)) << badField;
    }
    EXPECT_EQ(output.close(), 0);
    return readFile(example.fileName);
  }

  std::filesystem::path examples_;
};

TEST_F(ExampleFileTest, SampleFilesAreExactlyWhatTheWriterMakes) {
  for (const ExampleFile& example : exampleFiles()) {
    const std::string bytes = writtenByTheWriter(example);
    const std::string committed = (examples_ / example.fileName).string();
    // Copying comes after the writing, which makes the source file, and before the comparison,
    // which then reads the fresh copy. Without overwrite_existing the copy would fail on a sample
    // file already there.
    if (regenerating()) std::filesystem::copy_file(example.fileName, committed,
                                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(readFile(committed), bytes) << committed << " differs from the writer's output";
  }
}

TEST_F(ExampleFileTest, SampleFilesReadBackAndPassTheAnalysisInputCheck) {
  auto work = std::make_unique<classic::AnalysisWorkArea>();
  for (const ExampleFile& example : exampleFiles()) {
    ASSERT_EQ(channels().modifyInput.openForReading((examples_ / example.fileName).string()), 0)
        << example.fileName;
    // Successive reads continue through the same open channel, so the list order must be the order
    // in the file; basemods.dat takes three reads.
    for (const ProblemDataSet& expected : example.dataSets) {
      // Starts from a default data set so that no value left by the previous read can make the
      // comparison pass.
      dataSet = ProblemDataSet();
      ASSERT_EQ(interactive::readDataSet(channels().modifyInput, dataSet, terminal), ReadOutcome::Read);
      EXPECT_EQ(dataSet, expected) << example.fileName;
      EXPECT_EQ(classic::validateInput(dataSet, *work), classic::InputError::None)
          << example.fileName << ": " << expected.runTitle.view();
    }
    // One read past the expected data sets must meet the end of the file; a surplus data set would
    // otherwise go unnoticed.
    dataSet = ProblemDataSet();
    EXPECT_EQ(interactive::readDataSet(channels().modifyInput, dataSet, terminal), ReadOutcome::EndOfFile)
        << example.fileName << " holds nothing more";
  }
}

}  // namespace
}  // namespace lamso5::datafile
