// The main of every benchmark program: Google Benchmark's own run, except that a benchmark whose scenario fails
// (SkipWithError) fails the program, so that a broken benchmark stops CI instead of printing a line and passing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

class FailureCountingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) ++failures;
    ConsoleReporter::ReportRuns(runs);
  }
  int failures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  FailureCountingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.failures > 0) {
    std::fprintf(stderr, "%d benchmark(s) failed: their scenario did not do what they measure\n", reporter.failures);
    return 1;
  }
  return 0;
}
