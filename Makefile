# The front door: CMake builds one tree for the chip (build/firmware) and one for the host.

IMAGE ?= Tessaglow_v13
ARGS ?=

JOBS = $(shell nproc)
sources = $(shell find $(1) -name '*.cpp' -o -name '*.h')
FIRMWARE_SOURCES = $(call sources,startup drivers dsp apps tests/images)
HOST_SOURCES = $(filter-out $(FIRMWARE_SOURCES),$(call sources,sim tests))

# $(call build,TREE,TARGET). Progress goes to standard error, to keep it out of `make run | ...`.
build = cmake --build build/$(1) --target $(2) >&2
# $(call tidy,FOLDER_WITH_COMPILER_FLAGS,SOURCES). The extra argument drops the count of warnings
# that were hidden in system headers.
tidy = printf '%s\n' $(filter %.cpp,$(2)) | \
  xargs -P $(JOBS) -n 1 clang-tidy --quiet --extra-arg=-fno-caret-diagnostics -p $(1)

.PHONY: firmware run test bench lint format clean packages
.NOTPARALLEL:

firmware: build/firmware/build.ninja
	@$(call build,firmware,all)

run: firmware build/host/build.ninja
	@$(call build,host,tessaglow-sim)
	@build/host/tessaglow-sim build/firmware/$(IMAGE).elf $(ARGS)

test: firmware build/host/build.ninja
	@$(call build,firmware,mistakes)
	@$(call build,host,all)
	@ctest --preset host --parallel $(JOBS)

bench: firmware build/host/build.ninja
	@$(call build,host,tessaglow-bench)
	@build/host/tessaglow-bench build/firmware

lint: build/firmware/build.ninja build/host/build.ninja
	@clang-format --dry-run --Werror $(FIRMWARE_SOURCES) $(HOST_SOURCES)
	@$(call tidy,build/firmware/lint,$(FIRMWARE_SOURCES))
	@$(call tidy,build/host,$(HOST_SOURCES))
	@echo "Lint found nothing."

format: packages
	@clang-format -i $(FIRMWARE_SOURCES) $(HOST_SOURCES)

clean:
	rm -rf build

packages:
	@scripts/install-packages packages.txt >&2

build/%/build.ninja: CMakePresets.json | packages
	@cmake --preset $* >&2
