# Front door of the build. Every target first makes sure the Debian packages are there.
SAN ?= 0
JOBS ?= $(shell nproc)
ifeq ($(SAN),1)
BUILD ?= build-san
CMAKE_FLAGS += -DAPNEA_SANITIZE=ON -DAPNEA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
else
BUILD ?= build
endif
ifeq ($(CI),true)
CMAKE_FLAGS += -DAPNEA_WERROR=ON
endif

FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 100000
FUZZ_SEED ?= 1

.PHONY: all deps configure build play test bench format clean data-ranges fuzz fuzz-ci fuzz-play web serve-web test-web \
	bench-web screenshots

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/apnea $(ARGS)

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

# The docs' pictures of the sea (docs/sea-*.png), seeded and the same on every run.
screenshots: build
	@scripts/screenshots $(BUILD)

bench: build
	@for b in $(BUILD)/bench_*; do echo "== $$b"; scripts/with-display $$b --benchmark_min_time=0.2; done

# The table of every data field's range in docs/CONTENT.md, from the readers' own tables.
data-ranges: build
	@./$(BUILD)/apnea_data_ranges docs/CONTENT.md

# Every reader of outside input under libFuzzer and the sanitizers (build-fuzz/): FUZZ_SECONDS each,
# growing its corpus in tests/fuzz/<reader>/; fuzz-ci is CI's short pass, FUZZ_RUNS inputs a reader
# from FUZZ_SEED.
fuzz:
	@JOBS=$(JOBS) scripts/fuzz run $(FUZZ_SECONDS)

fuzz-ci:
	@JOBS=$(JOBS) scripts/fuzz ci $(FUZZ_RUNS) $(FUZZ_SEED)

# The data files the readers accept, changed within their ranges and across files, each played by the
# bot through one dive headless (src/tools/FuzzPlay.cpp): FUZZ_PLAYS of them from FUZZ_SEED.
FUZZ_PLAYS ?= 200
fuzz-play: build
	@./$(BUILD)/apnea_fuzz_play --plays $(FUZZ_PLAYS) --seed $(FUZZ_SEED) --keep $(BUILD)/fuzz-play-findings

# The browser build, into build-web/: emscripten and the web libraries (built once into .cache/web/) first.
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@scripts/install-deps web
	@scripts/web-deps -j$(JOBS)
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DAPNEA_WEB=ON $(filter -DAPNEA_WERROR=%,$(CMAKE_FLAGS)) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves build-web/ on this machine only; SERVE_HOST=0.0.0.0 opens it to the local network (docs/WEB.md).
SERVE_HOST ?= 127.0.0.1
SERVE_PORT ?= 8080
serve-web: web
	@node tests/web/serve.js --dir $(WEB_BUILD) --host $(SERVE_HOST) --port $(SERVE_PORT)

# The browser build played in headless Chromium on an emulated phone (tests/web/phone.test.js).
test-web: web
	@cd tests/web && APNEA_WEB_BUILD=$(abspath $(WEB_BUILD)) node --test phone.test.js

# Download sizes, time to the first frame and frames per second in headless Chromium (tests/web/bench.js).
bench-web: web
	@cd tests/web && APNEA_WEB_BUILD=$(abspath $(WEB_BUILD)) node bench.js

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-san build-fuzz build-web
