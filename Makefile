# make run  — install what is missing, build, open the configurator
# make test — install what is missing, build, run every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench clean

deps:
	@./tools/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

# From the repository root, where the window finds Tervanix-logo.ico.
run: build
	./$(BUILD)/window/e32-configurator

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

bench: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/tests/bench/bench_transaction
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/tests/bench/bench_startup

clean:
	rm -rf $(BUILD)
