// Framed messages from a peer: reassembly and the package reader must never read out of bounds.
#include <cstddef>
#include <cstdint>

#include "net/MessageAssembler.h"
#include "net/NetStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The body alone, as ReadPackages sees a delivered message.
  norvex::TNetStream body(std::vector<uint8_t>(data, data + size));
  body.ReadPackages();

  // The same bytes as a stream, split in two at a point the input chooses.
  norvex::TMessageAssembler assembler(1 << 20);
  const size_t cut = size > 0 ? data[0] % (size + 1) : 0;
  norvex::TNetStream message;
  assembler.Append(data, cut);
  while (assembler.Next(message) == norvex::TMessageAssembler::TNext::Message)
    message.ReadPackages();
  assembler.Append(data + cut, size - cut);
  while (assembler.Next(message) == norvex::TMessageAssembler::TNext::Message)
    message.ReadPackages();
  return 0;
}
