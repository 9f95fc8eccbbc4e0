// Writes the two archives that compare the archive tool with the LHA command-line tool as whole
// processes: the same 20 MB mixed corpus as one LZH entry of a vorn archive and as the -lh1-
// member of an LHA archive, so both tools decode the very same bit stream.
//
//   build/default/bench/cli_bench_archives /tmp/corpus.vorn /tmp/corpus.lzh
//   then time "vorn test /tmp/corpus.vorn" against "lha t /tmp/corpus.lzh".
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_corpus.h"
#include "tools/vorn/archive_writer.h"
#include "tools/vorn/encoders.h"
#include "tools/vorn/tests/lha_member.h"

namespace {

bool Write(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cli_bench_archives VORN_ARCHIVE LHA_ARCHIVE\n");
    return 2;
  }
  using namespace brontel;
  const std::vector<unsigned char>& corpus = bench::MixedCorpus(20u << 20).bytes;
  const std::vector<unsigned char> body = vorn::EncodeLzh(corpus);
  const std::vector<unsigned char> vorn_archive =
      vorn::WriteArchive({vorn::SourceFile{"corpus.bin", corpus}}, 2, 0);
  const std::vector<unsigned char> lha_archive =
      vorn::testing::LhaArchiveWithLh1Member("corpus.bin", body, corpus);
  if (!Write(argv[1], vorn_archive) || !Write(argv[2], lha_archive)) return 1;
  std::printf("corpus %zu bytes, body %zu bytes\n", corpus.size(), body.size());
  return 0;
}
