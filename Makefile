# Thin wrapper over CMake: the real build description is CMakeLists.txt.
BUILD      := build
TEST_BUILD := build-test
WINDOWS    := build-windows
PORTABLE   := build-portable
WIN_TEST   := build-windows-test
WIN_E2E    := build-windows-e2e
TOOLCHAIN  := cmake/mingw-w64-posix.cmake
JOBS       ?= $(shell nproc)

.PHONY: all build run test windows test-windows portable package test-package bench bench-windows \
        fuzz lint deps clean format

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

# The Windows console program, cross-built with mingw-w64: $(WINDOWS)/callsieve.exe.
windows:
	cmake -S . -B $(WINDOWS) -DCMAKE_TOOLCHAIN_FILE=$(TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WINDOWS) -j $(JOBS)

# The unit tests cross-built for Windows and run under wine, then the Windows program under wine
# in tmux, driven by a Linux test build. Now and then, on a loaded machine, wine fails to start a
# test program at all: tests/support/wine_run.sh runs such a program once more and says so; any
# other failure fails the stage.
test-windows: deps windows
	cmake -S . -B $(WIN_TEST) -DCMAKE_TOOLCHAIN_FILE=$(TOOLCHAIN) -DCMAKE_BUILD_TYPE=Debug -DCALLSIEVE_TESTS=ON
	cmake --build $(WIN_TEST) -j $(JOBS)
	cmake -S . -B $(WIN_E2E) -DCMAKE_BUILD_TYPE=Release -DCALLSIEVE_TESTS=ON -DCALLSIEVE_WINDOWS_PROGRAM=$(CURDIR)/$(WINDOWS)/callsieve.exe
	cmake --build $(WIN_E2E) -j $(JOBS) --target callsieve_wine_tests
	tests/support/with_wine.sh $(WIN_TEST)/wine \
	    ctest --test-dir $(WIN_TEST) --output-on-failure -j $(JOBS)
	tests/support/with_wine.sh $(WIN_TEST)/wine \
	    ctest --test-dir $(WIN_E2E) -R '^wine\.' --output-on-failure -j $(JOBS)

# The fully static Linux program of the portable .tar.gz: $(PORTABLE)/callsieve.
portable:
	cmake -S . -B $(PORTABLE) -DCMAKE_BUILD_TYPE=Release -DCALLSIEVE_PORTABLE=ON
	cmake --build $(PORTABLE) -j $(JOBS) --target callsieve

# Release packages: the .deb in $(BUILD)/, the .tar.gz in $(PORTABLE)/, the .zip in $(WINDOWS)/.
package: build windows portable
	cd $(BUILD) && cpack
	cd $(PORTABLE) && cpack
	cd $(WINDOWS) && cpack

# The packages built, then checked: lintian on the .deb, each package's list of files, the
# Windows texts' line ends, the programs' links and the .exe's version resource.
test-package: deps package
	tests/package/check_packages.sh $(BUILD) $(PORTABLE) $(WINDOWS)

# Times the engine against the other tools on generated logs (Release build).
bench:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) --target bench -j $(JOBS)

# Times the Windows build's engine under wine beside this build's, on the same generated logs
# (Release builds of both).
bench-windows: windows
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) --target bench_engine -j $(JOBS)
	tests/support/with_wine.sh $(WINDOWS)/wine \
	    $(BUILD)/bench/bench_engine --wine $(WINDOWS)/bench/bench_engine.exe

# Runs each libFuzzer target for a bounded time (clang build, sanitizers on).
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCALLSIEVE_TESTS=ON -DCALLSIEVE_SANITIZE=ON -DCALLSIEVE_FUZZ=ON
	cmake --build build-fuzz --target fuzz -j $(JOBS)

# clang-format and clang-tidy over the sources; fails on any finding.
lint: deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')
	cmake -S . -B build-lint -DCMAKE_CXX_COMPILER=clang++
	run-clang-tidy -p build-lint -quiet '$(CURDIR)/(files|logs|extract|console|frontend)/.*\.cpp$$|$(CURDIR)/main\.cpp$$'
	@# The Windows-only sources, through the cross compiler's C++ and Windows headers.
	cmake -S . -B build-lint-windows -DCMAKE_TOOLCHAIN_FILE=$(TOOLCHAIN) >/dev/null
	run-clang-tidy -p build-lint-windows -quiet -extra-arg=--target=x86_64-w64-mingw32 \
	    $$(echo | x86_64-w64-mingw32-g++-posix -x c++ -E -v - 2>&1 | \
	       sed -n '/search starts here/,/End of search/{/c++\|mingw32\/include$$/s/^ /-extra-arg=-isystem/p}') \
	    '$(CURDIR)/(files|console)/.*windows.*\.cpp$$'

# Installs what the tests need when it is missing (Debian packages).
deps:
	@./.ci/deps

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(WINDOWS) $(PORTABLE) $(WIN_TEST) $(WIN_E2E) build-fuzz build-lint build-lint-windows
