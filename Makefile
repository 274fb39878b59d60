# make run  — install what is missing, build, open the configurator
# make test — install what is missing, build, run every test, also under the sanitizers, a short
#             fuzzing run, the static checks, the checks on the Debian packages and on the
#             translations, and the Windows build under Wine where Qt for Windows is cached
# make package — the Debian packages, into $(BUILD)/
# make windows — both programs for 64-bit Windows, an installer and a zip, into $(WIN_BUILD)/
# make test-windows — those built and tested under Wine
BUILD ?= build
WIN_BUILD ?= build-windows
# Where Qt for Windows is: asked in each recipe that needs it, after tools/install-deps, for its
# version is that of qt6-base-dev. Set in the environment or on the command line, that place.
QT_WIN_PREFIX ?= $$(./tools/build-qt-windows --prefix)
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 120
SMOKE_SECONDS ?= 3

SANITIZE := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
export QT_QPA_PLATFORM ?= offscreen
export ASAN_OPTIONS := detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS := suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1

.PHONY: deps build run test unit-tests sanitizer-tests fuzz-build fuzz-smoke fuzz static-checks \
        package package-checks translation-checks bench clean windows test-windows \
        windows-if-cached

deps:
	@./tools/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

# From the repository root, where the window finds Tervanix-logo.ico.
run: build
	env -u QT_QPA_PLATFORM ./$(BUILD)/window/e32-configurator

# The Windows tests last, never beside the rest: they build the Linux build too, for its module.
test: unit-tests sanitizer-tests fuzz-smoke static-checks package-checks translation-checks
	@$(MAKE) --no-print-directory windows-if-cached

unit-tests: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# Line tables are all a sanitizer's report needs of the debug information, in a fifth less time.
sanitizer-tests: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DE32_BUILD_BENCHMARKS=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)"
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DE32_FUZZ_ONLY=ON -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(SANITIZE)"
	cmake --build $(FUZZ_BUILD) -j$(JOBS)

fuzz-smoke: fuzz-build
	./tools/fuzz $(FUZZ_BUILD) $(SMOKE_SECONDS)

fuzz: fuzz-build
	./tools/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

static-checks: build fuzz-build
	./tools/static-checks $(BUILD) $(FUZZ_BUILD)

package: build
	cmake --build $(BUILD) --target package

package-checks: package
	./tools/package-checks $(BUILD)

# Every text of the window translated in every language, as the sources have it today.
translation-checks: deps
	./tools/translation-checks

bench: build
	./$(BUILD)/tests/bench/bench_transaction
	./$(BUILD)/tests/bench/bench_startup
	./$(BUILD)/tests/bench/bench_log
	./$(BUILD)/tests/bench/bench_port_watch
	./$(BUILD)/tests/bench/bench_e32ctl ./$(BUILD)/e32ctl/e32ctl tests/bench/read_pyserial.py

# Qt for Windows takes an hour to build the first time: the suite tests Windows where it is
# cached already, and says so where it is not.
windows-if-cached:
	@prefix="$(QT_WIN_PREFIX)"; \
	if [ -f "$$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then \
	  $(MAKE) --no-print-directory test-windows; \
	else \
	  echo "test-windows: skipped, no Qt for Windows in $$prefix (make windows builds it once)"; \
	fi

windows:
	./tools/install-deps windows
	./tools/build-qt-windows
	cmake -S . -B $(WIN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE="$(QT_WIN_PREFIX)/lib/cmake/Qt6/qt.toolchain.cmake" \
	  -DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake \
	  -DE32_BUILD_BENCHMARKS=OFF -DE32_QT_TRANSLATIONS=/usr/share/qt6/translations
	cmake --build $(WIN_BUILD) -j$(JOBS)
	cd $(WIN_BUILD) && cpack -C Release

# Against the virtual module of the Linux build, through Wine's COM ports.
test-windows: windows build
	QT_WIN_PREFIX="$(QT_WIN_PREFIX)" ./tools/test-windows $(WIN_BUILD) $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD)
