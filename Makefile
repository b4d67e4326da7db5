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
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)

# Fuzz targets (clang, libFuzzer, sanitizers) in their own build folder, each
# run for FUZZ_SECONDS: `make fuzz FUZZ_SECONDS=300`.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
.PHONY: fuzz
fuzz: deps
	@./scripts/install-deps.sh clang-14 libclang-rt-14-dev
	@tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The web page (Emscripten): build-web/site/ holds what is served (the page,
# mosak.js, mosak.wasm, mosak.data, the icon); `make serve-web` shows that
# folder on http://127.0.0.1:$(WEB_PORT)/. zlib and libpng for the page are
# built once from Debian's sources into the machine's cache.
WEB_BUILD ?= build-web
WEB_PORT ?= 8319
.PHONY: web serve-web
web: deps
	@./scripts/install-deps.sh emscripten
	@cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=Release
	@cmake --build $(BUILD) --target font_file -j
	@png=$$(./scripts/web-png-libraries.sh) && \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) $(call generator,$(WEB_BUILD)) \
	  -DCMAKE_BUILD_TYPE=Release -DMOSAK_FONT_FILE=$(abspath $(BUILD))/6X6.BLF -DMOSAK_WEB_PNG=$$png
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j

serve-web: web
	@echo "mosak: http://127.0.0.1:$(WEB_PORT)/"
	@python3 -m http.server --bind 127.0.0.1 $(WEB_PORT) --directory $(WEB_BUILD)/site
