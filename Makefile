# Thin wrapper over CMake: the real build description is CMakeLists.txt.
BUILD      := build
TEST_BUILD := build-test
JOBS       ?= $(shell nproc)

.PHONY: all build run test bench deps clean format

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd examples && ../$(BUILD)/callsieve

# The test build: Debug with AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCALLSIEVE_TESTS=ON -DCALLSIEVE_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# Times the engine against the other tools on generated logs (Release build).
bench:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) --target bench -j $(JOBS)

# Installs what the tests need when it is missing (Debian packages).
deps:
	@./.ci/deps

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
