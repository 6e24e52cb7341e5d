// The reader of the fixed-column data set layout: one data set at a time
// from an open file channel.
#pragma once

#include "model/problem_data.h"
#include "files/file_channel.h"

namespace lamso5::datafile {

enum class ReadOutcome { Read, EndOfFile, ReadError };

// Reads the next data set of an open channel without a word to the user.
// Counts beyond the capacities are kept and all their lines are read, but
// only what fits is stored. A field that does not convert leaves the
// channel failed with ChannelCondition::UnconvertibleLine. Nothing but blank
// lines left in the file is its end.
ReadOutcome readDataSetQuietly(files::FileChannel& channel, ProblemDataSet& dataSet);

}  // namespace lamso5::datafile
