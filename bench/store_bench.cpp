// Cost of one committed store write (one transaction, synced WAL) and of one read, on a real
// file in a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/store/key_value_store.h"

namespace {

class StoreFile {
 public:
  StoreFile() {
    // mkdtemp replaces the six X characters in place, so the template must be a writable string;
    // afterwards it holds the real folder name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnwick-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    store_ = tw::KeyValueStore::openFile(folder_ / "progress.db");
  }
  ~StoreFile() {
    // The store is released before its folder is deleted. Left to the member destructors, it would
    // still be open during remove_all, since those run after this body.
    store_.reset();
    std::filesystem::remove_all(folder_);
  }
  tw::KeyValueStore& store() { return *store_; }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<tw::KeyValueStore> store_;
};

void BM_SetInt(benchmark::State& state) {
  StoreFile file;
  int value = 0;
  for (auto _ : state) {
    if (!file.store().setInt("levelReached", ++value)) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_SetInt);

void BM_GetInt(benchmark::State& state) {
  StoreFile file;
  // Fills 200 keys before timing starts, so the measured read finds "level117" present, holding
  // 117 % 4 = 1, and not the default 0.
  for (int i = 0; i < 200; ++i) file.store().setInt("level" + std::to_string(i), i % 4);
  for (auto _ : state) benchmark::DoNotOptimize(file.store().getInt("level117", 0));
}
BENCHMARK(BM_GetInt);

}  // namespace
