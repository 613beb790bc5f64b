# The two commands of the README. Each installs what it needs on a fresh Debian machine first.
.PHONY: play test deps bench clean golden format

JOBS ?= $(shell nproc)

deps:
	@tools/install-deps.sh

play: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	./build/release/ringfall $(ARGS)

test: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev -j $(JOBS)

bench: deps
	cmake --preset release -DRINGFALL_BENCH=ON
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done
	@build/release/bench/perf_summary

# Records the golden replays again (tests/golden/replays/) after a change that alters play on
# purpose; commit the new files with that change.
golden: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS) --target record_golden
	./build/dev/tools/record_golden tests/golden/replays

# Formats every C++ source with the project's .clang-format.
format: deps
	tools/check-format.sh --fix

clean:
	rm -rf build
