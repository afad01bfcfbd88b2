# Zarvok: `make play` builds and starts the game, `make test` builds and runs
# every test headless. Both install missing Debian packages first.
BUILD ?= build
GAME   = $(BUILD)/game
JOBS  ?= $(shell nproc)

# Headless test environment: a virtual X server for GL and SDL, Qt's
# offscreen platform, OpenAL Soft's null output.
TEST_ENV = QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy

.PHONY: play test build deps konfig clean

play: build
	cd $(GAME) && ./Czolgi

konfig: build
	cd $(GAME) && ./Konfig

test: build
	$(TEST_ENV) xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@./scripts/install-deps.sh

clean:
	rm -rf $(BUILD)
