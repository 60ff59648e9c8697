// Reads a .reg file on a thread of its own while the calling thread takes its
// changes into the sink, so that parsing the file and writing the store overlap:
// a bounded queue of batches of changes lies between them, their room used again
// from batch to batch. The sink sees the same changes in the same order as from
// RegFileReader, each on the calling thread, and the result is the same.
#pragma once

#include "host/RegFileReader.h"
#include "host/RegFileSink.h"

#include <istream>
#include <optional>

namespace qorvel::host {

class PipedRegFileReader {
public:
    explicit PipedRegFileReader(RegFileSink& sink) : m_sink(sink) {}

    // Reads the file to its end or its first error. On an error the sink has had
    // the changes before the line at fault, which are to be dropped. An exception
    // of the sink stops the reading thread and passes through; one of the
    // reading thread (out of memory) passes through as well.
    std::optional<RegFileError> Read(std::istream& in);

private:
    RegFileSink& m_sink;
};

} // namespace qorvel::host
