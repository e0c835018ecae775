# Set-up and everyday commands. `make run` and `make test` install what they need on Debian 12.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench package check clean windows test-windows release

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@tools/run.sh $(BUILD)/velorin-hash

test: build windows
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(WINBUILD) && ctest --output-on-failure -j $(JOBS)

# The Windows program, its packages and its tests, cross-built with mingw-w64 into $(WINBUILD):
# velorin-hash.exe, a zip and an installer (velorin-hash-<version>-win64.zip, -win64-setup.exe).
# The tests run under Wine; the end-to-end journeys drag files from a program of the Linux build.
WINBUILD ?= build-windows
windows: deps
	@cmake -S . -B $(WINBUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/MingwToolchain.cmake \
		-DCMAKE_BUILD_TYPE=Release \
		-DVELORIN_E2E_DRAG_SOURCE=$(abspath $(BUILD))/tests/e2e/e2e_drag_source >/dev/null
	@cmake --build $(WINBUILD) -j $(JOBS)
	@cd $(WINBUILD) && umask 022 && cpack >/dev/null && echo "Windows packages in $(WINBUILD):" velorin-hash-*-win64*

test-windows: build windows
	@cd $(WINBUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@tools/bench.sh $(BUILD) $(WINBUILD)

# The Debian package, in $(BUILD): velorin-hash_<version>_<arch>.deb
package: build
	@cd $(BUILD) && umask 022 && cpack -G DEB

# The .exe, the zip, the installer and the .deb in release/, with SHA256SUMS and NOTES: the same
# bytes from the same commit, whoever builds them (folders build-release, build-windows-release).
release: deps
	@JOBS=$(JOBS) tools/release.sh release

# Sanitizers, fuzzing and the package installed and started; folders $(BUILD)-asan, -tsan, -fuzz.
check: package
	@JOBS=$(JOBS) tools/check.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(BUILD)-fuzz $(WINBUILD) build-release build-windows-release release
