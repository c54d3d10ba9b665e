# The two entry points of the README. Everything else is CMake.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test race-test deps build tutorials

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/ostrastudio $(ARGS)

test: build
	cd $(BUILD_DIR) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS)
	$(MAKE) race-test

# The tests of threads meeting (a stop from the interface thread against a
# rendering stream, the readback ring) built with ThreadSanitizer, which
# fails them on any data race it sees.
race-test: deps
	cmake -S . -B $(BUILD_DIR)-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSTRA_TSAN=ON
	cmake --build $(BUILD_DIR)-tsan -j $(JOBS) --target test_engine
	TSAN_OPTIONS=halt_on_error=1 ./$(BUILD_DIR)-tsan/tests/test_engine --gtest_filter='*Race*'

# Records Resources/Tutorials/*.gif from the real program under Xvfb (needs
# minutes; never part of a build or test run). PAGES= picks pages, e.g. "0 3".
tutorials:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS) --target ostrastudio editor_probe ostra_gallery
	bash scripts/tutorials/record.sh $(BUILD_DIR) $(PAGES)
