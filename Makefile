# The two commands of the README: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
# Ninja when the machine has it; the generator is fixed at the first configure.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja))

.PHONY: run test asan bench deps build clean

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=Release
	@cmake --build $(BUILD) -j

run: build
	@./$(BUILD)/mosak

test: build
	@cd $(BUILD) && ctest --output-on-failure -j4

asan: deps
	@cmake -S . -B $(ASAN_BUILD) $(call generator,$(ASAN_BUILD)) -DCMAKE_BUILD_TYPE=Debug -DMOSAK_SANITIZE=ON
	@cmake --build $(ASAN_BUILD) -j
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j4

bench: build
	@$(BUILD)/mosak_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Fuzz targets (clang, libFuzzer, sanitizers) in their own build folder, each
# run for FUZZ_SECONDS: `make fuzz FUZZ_SECONDS=300`.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz: deps
	@./scripts/install-deps.sh clang-14 libclang-rt-14-dev
	@tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
