// The menu flows on the data file channels: read one data set for
// modification, read the next one for the analysis, write one.
#pragma once

#include "datafile/data_set_reader.h"
#include "interactive/data_file_channels.h"
#include "model/problem_data.h"
#include "terminal/terminal.h"
#include "files/file_channel.h"

namespace lamso5::interactive {

// Reads the next data set of an open channel, as readDataSetQuietly does. On
// a field that does not convert writes "DATA UNSUCCESSFULLY READ.....",
// pauses and leaves the channel failed.
datafile::ReadOutcome readDataSet(files::FileChannel& channel, ProblemDataSet& dataSet,
                                  terminal::Terminal& terminal);

void readDataSetForModify(DataFileContext& context);
bool readDataSetForAnalysis(DataFileContext& context);  // true: a data set was read
void writeDataSet(DataFileContext& context);

}  // namespace lamso5::interactive
