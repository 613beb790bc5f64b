# The two commands of the README. Each installs what it needs on a fresh Debian machine first.
.PHONY: play test deps bench fuzz clean golden format web web-serve web-test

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

# Every libFuzzer target for FUZZ_SECONDS seconds (all at once), corpora seeded from the tables.
FUZZ_SECONDS ?= 60
fuzz: deps
	tools/fuzz.sh $(FUZZ_SECONDS)

# Formats every C++ source with the project's .clang-format.
format: deps
	tools/check-format.sh --fix

# The browser build (emscripten from Debian; its node needs Debian's own modules on NODE_PATH).
WEB_ENV = NODE_PATH=/usr/share/nodejs
WEB_PORT ?= 8014

web:
	@tools/install-deps.sh web
	$(WEB_ENV) emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DRINGFALL_TESTS=OFF -DRINGFALL_BENCH=OFF
	$(WEB_ENV) cmake --build build/web -j $(JOBS)
	@echo "ringfall: the browser build is in build/web/; serve it with: make web-serve"

web-serve:
	@test -f build/web/index.html || $(MAKE) web
	@echo "ringfall: open the address below in a browser (Ctrl-C stops the server)"
	tools/web/serve.py build/web --port $(WEB_PORT)

# Builds the browser target and plays it in headless Chromium (pictures in build/web-test/).
web-test: web
	@tools/install-deps.sh web-test
	tests/web/browser_test.py --build build/web --shots build/web-test

clean:
	rm -rf build
