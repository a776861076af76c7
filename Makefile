# The two front-door commands: `make run` and `make test`.
BUILD     ?= build
BUILDTYPE ?= RelWithDebInfo
JOBS      ?= $(shell nproc)
PREFIX    ?= $(HOME)/.local

.PHONY: all bootstrap configure build run test bench install package clean format check-format check-names check-spdx

all: build

bootstrap:
	@bash scripts/bootstrap.sh

$(BUILD)/build.ninja: | bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILDTYPE) \
	      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache

configure: bootstrap $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run-linktally.sh $(BUILD)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@bash scripts/run-benchmarks.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

format: bootstrap
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

check-format: bootstrap
	@bash scripts/check-format.sh

clean:
	rm -rf $(BUILD)

check-names: build
	@bash scripts/check-names.sh $(BUILD)

check-spdx:
	@bash scripts/check-spdx.sh
