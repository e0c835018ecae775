# Set-up and everyday commands. `make run` and `make test` install what they need on Debian 12.
BUILD ?= build
JOBS ?= $(shell nproc)
# The product's web page for the builds configured here, e.g. make package HOME_PAGE=https://...;
# NOTES= names the NOTES of a release that `make release` builds again. The shell reads both.
export HOME_PAGE NOTES
home_page = $${HOME_PAGE:+"-DVELORIN_HOME_PAGE=$$HOME_PAGE"}

.PHONY: all deps configure build run test bench package check clean windows test-windows release

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(home_page) >/dev/null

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
		-DCMAKE_BUILD_TYPE=Release $(home_page) \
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
# With NOTES=path/to/NOTES of a release: only on a machine set up as the one that built it.
release: deps
	@JOBS=$(JOBS) tools/release.sh $${NOTES:+--notes "$$NOTES"} \
		$${HOME_PAGE:+--home-page "$$HOME_PAGE"} release

# Sanitizers, fuzzing and the package installed and started; folders $(BUILD)-asan, -tsan, -fuzz.
check: package
	@JOBS=$(JOBS) tools/check.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(BUILD)-fuzz $(WINBUILD) build-release build-windows-release release
