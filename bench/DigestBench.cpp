// Throughput of DigestOfFile against the best the same run can do over the same bytes in memory,
// and the peak memory of digesting a 5 GiB file.

#include "compute/DigestEngine.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 1 GiB, the size of the throughput file and of Bytes; every throughput figure multiplies
// iterations by it.
constexpr std::size_t FileSize = std::size_t{1} << 30;
// The library yardstick feeds 1 MiB per update, so one pass over Bytes is 1024 updates.
constexpr std::size_t LibraryUpdate = std::size_t{1} << 20;
// 5 GiB, the size of the sparse file used only for the peak-memory report.
constexpr std::uint64_t SparseSize = std::uint64_t{5} << 30;

// Folder is set by MakeFolder, and FilePath and Bytes by MakeFile; the benchmark bodies read them
// only after both have run.
fs::path Folder;
std::string FilePath;
std::vector<unsigned char> Bytes;

void MakeFolder() {
    // mkdtemp replaces the trailing XXXXXX in place and creates the directory, so pattern must be
    // a writable buffer.
    std::string pattern = (fs::temp_directory_path() / "digest-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    Folder = pattern;
}

// The file and its bytes in memory; then one read through, so the runs find it in the page cache.
void MakeFile() {
    Bytes.resize(FileSize);
    // A fixed seed makes the file's bytes the same on every run.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    // Each shift-and-xor step fills 8 bytes; FileSize is a multiple of 8, so the last copy stays
    // inside Bytes.
    for (std::size_t i = 0; i < FileSize; i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::copy_n(reinterpret_cast<const unsigned char*>(&state), 8, &Bytes[i]);
    }
    FilePath = (Folder / "one-gibibyte.bin").string();
    const int fd = open(FilePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // write may take fewer bytes than asked, so the loop resumes at the offset reached.
    for (std::size_t at = 0; at < FileSize;) {
        const ssize_t written = write(fd, Bytes.data() + at, FileSize - at);
        if (written <= 0) {
            std::perror("write");
            std::exit(1);
        }
        at += static_cast<std::size_t>(written);
    }
    close(fd);
    // The digest's value is thrown away; only the reading pass matters here.
    DigestOfFile(DigestKind::Crc32, FilePath);
}

// ru_maxrss is the highest resident size the process has reached so far, in KiB on Linux, so it
// never falls between calls.
long PeakResidentKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs before the 1 GiB buffer exists, so that the peak before the digests is small.
void ReportPeakMemoryOfLargeDigest() {
    const std::string path = (Folder / "five-gibibytes.bin").string();
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // ftruncate extends the empty file to 5 GiB without writing data, so it takes almost no disk
    // and reads back as zeros.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(SparseSize)) != 0) {
        std::perror("sparse file");
        std::exit(1);
    }
    close(fd);
    // A 2 MiB digest of each kind first: the peak after it holds the library's one-time set-up and
    // a digest's working memory, so the 5 GiB digests should add nothing to it.
    const std::string small = (Folder / "two-mebibytes.bin").string();
    const int smallFd = open(small.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 2 MiB of one repeated byte; the content does not matter, only that each kind runs once on a
    // real file.
    const std::vector<unsigned char> twoMebibytes(std::size_t{2} << 20, 0x5A);
    if (smallFd < 0 || write(smallFd, twoMebibytes.data(), twoMebibytes.size()) !=
                           static_cast<ssize_t>(twoMebibytes.size())) {
        std::perror("small file");
        std::exit(1);
    }
    close(smallFd);
    for (DigestKind kind :
         {DigestKind::Md5, DigestKind::Sha1, DigestKind::Crc32, DigestKind::Sha256})
        DigestOfFile(kind, small);
    std::printf("Peak memory, digest of a 5 GiB file (sparse):\n");
    for (const auto& [kind, name] :
         {std::pair{DigestKind::Md5, "MD5"}, std::pair{DigestKind::Sha1, "SHA1"},
          std::pair{DigestKind::Crc32, "CRC32"}, std::pair{DigestKind::Sha256, "SHA256"}}) {
        // Since the peak only rises, after minus before is what this digest added above all
        // earlier use, and 0 when it stayed within the warm-up's peak.
        const long before = PeakResidentKib();
        const std::string text = DigestOfFile(kind, path);
        const long after = PeakResidentKib();
        std::printf("  %-5s %s  peak RSS before %ld KiB, after %ld KiB, growth %ld KiB\n", name,
                    text.c_str(), before, after, after - before);
    }
    // Removed at once, so the sparse file is gone before the throughput runs start.
    fs::remove(path);
}

// With a progress callback, as the program's worker digests a file.
void FileDigest(benchmark::State& state, DigestKind kind) {
    // Each reported count is stored where the optimizer must keep it, so the callback's work
    // cannot be optimized away.
    std::uint64_t progress = 0;
    const ReadProgress report = [&progress](std::uint64_t bytesRead) {
        progress = bytesRead;
        benchmark::DoNotOptimize(progress);
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(DigestOfFileWithProgress(kind, FilePath, report));
    // Throughput is computed from the nominal 1 GiB per iteration, not from the bytes actually
    // read.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize));
}

void LibraryInMemory(benchmark::State& state, const char* algorithmName) {
    // Fetched once, outside the timed loop, so only the hashing is measured.
    EVP_MD* algorithm = EVP_MD_fetch(nullptr, algorithmName, nullptr);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // The reused context is set up again at the start of each iteration, so every pass hashes
        // the whole buffer from scratch.
        EVP_DigestInit_ex2(context, algorithm, nullptr);
        for (std::size_t at = 0; at < FileSize; at += LibraryUpdate)
            EVP_DigestUpdate(context, Bytes.data() + at, LibraryUpdate);
        EVP_DigestFinal_ex(context, digest, &length);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(context);
    EVP_MD_free(algorithm);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize));
}

void ZlibCrc32InMemory(benchmark::State& state) {
    // zlib's crc32_z over all of Bytes in one call, starting from 0.
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32_z(0, Bytes.data(), Bytes.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize));
}

// File and yardstick runs alternate, so that both of a pair meet the same load on the machine.
constexpr int Rounds = 5;

void Register() {
    const auto tune = [](benchmark::internal::Benchmark* b) {
        // Two iterations per run, timed by wall clock; the reporter's ratios use that real time.
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    };
    // Each kind registers 5 pairs, file run then yardstick, and runs go in registration order, so
    // the i-th file run and the i-th yardstick run are neighbours; 40 runs in all.
    for (int round = 0; round < Rounds; ++round) {
        tune(benchmark::RegisterBenchmark("MD5/DigestOfFile", FileDigest, DigestKind::Md5));
        tune(benchmark::RegisterBenchmark("MD5/LibraryInMemory", LibraryInMemory, "MD5"));
    }
    for (int round = 0; round < Rounds; ++round) {
        tune(benchmark::RegisterBenchmark("SHA1/DigestOfFile", FileDigest, DigestKind::Sha1));
        tune(benchmark::RegisterBenchmark("SHA1/LibraryInMemory", LibraryInMemory, "SHA1"));
    }
    for (int round = 0; round < Rounds; ++round) {
        tune(benchmark::RegisterBenchmark("SHA256/DigestOfFile", FileDigest, DigestKind::Sha256));
        tune(benchmark::RegisterBenchmark("SHA256/LibraryInMemory", LibraryInMemory, "SHA256"));
    }
    for (int round = 0; round < Rounds; ++round) {
        tune(benchmark::RegisterBenchmark("CRC32/DigestOfFile", FileDigest, DigestKind::Crc32));
        tune(benchmark::RegisterBenchmark("CRC32/ZlibInMemory", ZlibCrc32InMemory));
    }
}

// Sorts its own copy; for an even count the upper of the two middle values is returned, e.g. index
// 2 of 4 values, while 5 values give their true middle, also index 2.
double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Keeps each run's throughput in MB/s, in order, for the ratios.
class ThroughputReporter : public benchmark::ConsoleReporter {
  public:
    using ConsoleReporter::ConsoleReporter;

    // Keeps the console output, then records one sample per iteration run, skipping aggregate
    // rows; e.g. 2 iterations of 1 GiB in 1.25 s give 2 × 1073741824 / 1.25 / 1e6, about 1718
    // MB/s.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.real_accumulated_time > 0)
                samples_[run.run_name.function_name].push_back(
                    double(run.iterations) * double(FileSize) / run.real_accumulated_time / 1e6);
    }

    // Medians of the throughputs and of the ratios of neighbouring runs.
    void PrintRatio(const char* kind, const char* limitName) {
        // operator[] creates an empty list for a name with no runs; the ratio loop then does
        // nothing and the median prints as 0.
        const auto& file = samples_[std::string(kind) + "/DigestOfFile"];
        const auto& limit = samples_[std::string(kind) + "/" + limitName];
        std::vector<double> ratios;
        // Pairs by position, so ratio i compares runs that ran one after the other; extra samples
        // on the longer side are dropped.
        for (std::size_t i = 0; i < std::min(file.size(), limit.size()); ++i)
            ratios.push_back(file[i] / limit[i]);
        std::printf(
            "  %-5s DigestOfFile %6.0f MB/s   %-15s %6.0f MB/s   ratio %.3f (goal >= 0.9)\n", kind,
            Median(file), limitName, Median(limit), Median(ratios));
    }

  private:
    // Throughputs keyed by registered benchmark name, such as MD5/DigestOfFile, in run order.
    std::map<std::string, std::vector<double>> samples_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MakeFolder();
    ReportPeakMemoryOfLargeDigest();
    MakeFile();
    Register();
    // Colours only when stdout is a terminal, so redirected output carries no escape codes.
    ThroughputReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                      : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nThroughput over a 1 GiB file in the page cache, medians of %d rounds:\n",
                Rounds);
    reporter.PrintRatio("MD5", "LibraryInMemory");
    reporter.PrintRatio("SHA1", "LibraryInMemory");
    reporter.PrintRatio("SHA256", "LibraryInMemory");
    reporter.PrintRatio("CRC32", "ZlibInMemory");
    // Deletes the temporary folder with the 1 GiB and 2 MiB files still in it.
    fs::remove_all(Folder);
    benchmark::Shutdown();
    return 0;
}
