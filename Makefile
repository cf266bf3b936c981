# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
GAME ?= build/sample-game

.PHONY: run test deps build build-test tsan fuzz fuzz-play bench format clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLFEN_TESTS=OFF -DQUILLFEN_BENCH=OFF >/dev/null
	@cmake --build build -j $(JOBS)

# The player needs an audio output; on a machine with none (no ALSA device, no PulseAudio or
# PipeWire server) `make run` plays without sound through SDL's silent driver.
run: build
	@rt="$${XDG_RUNTIME_DIR:-/nonexistent}"; \
	if [ -z "$$SDL_AUDIODRIVER" ] && [ ! -e /dev/snd ] && [ ! -S "$$rt/pulse/native" ] && \
	   [ ! -S "$$rt/pipewire-0" ]; then \
	  echo "No sound device here: playing without sound (SDL_AUDIODRIVER=dummy)."; \
	  export SDL_AUDIODRIVER=dummy; \
	fi; \
	if [ -d "$(GAME)" ]; then ./build/quillfen "$(GAME)"; else ./build/quillfen; fi

build-test: deps
	@cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLFEN_SANITIZE=ON -DQUILLFEN_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
	@cmake --build build-test -j $(JOBS)

test: build-test
	cd build-test && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1 \
	  ctest --output-on-failure -j $(JOBS)

# The thread and event tests under ThreadSanitizer (build-tsan/).
TSAN_TESTS ?= ^(WorkerThreadTest|ThreadTest|MessagesTest|WindowMailboxTest|StageEvent[A-Za-z]*|ShopTest|SurfaceHandoverTest|Depths/SurfaceHandoverTest|Modes/WindowFrameTest)\.
tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLFEN_TSAN=ON -DQUILLFEN_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target quillfen_platform_tests quillfen_foundation_tests \
	  quillfen_scenes_tests
	cd build-tsan && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TSAN_OPTIONS=halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

bench: deps
	@cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLFEN_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

# Each libFuzzer target runs for FUZZ_SECONDS (60 by default).
FUZZ_SECONDS ?= 60
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUILLFEN_FUZZ=ON -DQUILLFEN_TESTS=OFF -DQUILLFEN_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@for f in build-fuzz/fuzz/*_fuzz; do \
	  echo "== $$f"; mkdir -p build-fuzz/corpus/$$(basename $$f); \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 build-fuzz/corpus/$$(basename $$f) || exit 1; \
	done

# Plays damaged copies of the sample game with the sanitizer build (fuzz/play/fuzz_play.py).
FUZZ_PLAY_CASES ?= 2000
FUZZ_PLAY_JOBS ?= 6
fuzz-play: build-test
	python3 fuzz/play/fuzz_play.py --build build-test --cases $(FUZZ_PLAY_CASES) --jobs $(FUZZ_PLAY_JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-test build-tsan build-bench build-fuzz
