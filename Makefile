# The two commands of the README:
#   make run   installs what is missing, builds, and starts the game
#   make test  installs what is missing, builds, and runs every test
#   make web   the browser build in build-web/; make serve-web serves it on 127.0.0.1 from the games server
#   make server    the games server on 127.0.0.1:8787 with SQLite in server/data/ (SERVER_ARGS=... to add)
#   make bench-server  the server's load benchmarks (SQLite, then PostgreSQL + Redis)
#   make sanitize  the same tests and a 600 s autoplay run under ASan and UBSan, in build-sanitize/
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
WEB ?= build-web
PORT ?= 8080

SANITIZE_BUILD ?= build-sanitize
SOAK_SECONDS ?= 600
# Findings stop the program; the suppressions cover only leaks inside system libraries.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

SERVER_ARGS ?=

.PHONY: run test build setup bench clean sanitize web serve-web server bench-server

setup:
	@bash tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/run.sh $(BUILD)/shardwick $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize: setup
	@cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSHARDWICK_SANITIZE=ON -DSHARDWICK_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)
	@rm -rf $(SANITIZE_BUILD)/soak
	@$(SANITIZE_ENV) $(SANITIZE_BUILD)/shardwick --headless --autoplay --seed 13 --seconds $(SOAK_SECONDS) \
		--data-dir $(SANITIZE_BUILD)/soak/data --state-out $(SANITIZE_BUILD)/soak/state.json 2>$(SANITIZE_BUILD)/soak.log \
		|| { tail -40 $(SANITIZE_BUILD)/soak.log; exit 1; }
	@echo "sanitize: tests and a $(SOAK_SECONDS) s autoplay run passed under ASan and UBSan"

bench: build
	@$(BUILD)/shardwick_bench

server: build
	@exec $(BUILD)/shardwick-server --listen 127.0.0.1:8787 --db sqlite:server/data/shardwick.db $(SERVER_ARGS)

bench-server:
	@bash tools/setup.sh bench-server
	@$(MAKE) --no-print-directory build BUILD=$(BUILD) JOBS=$(JOBS)
	@bash bench/server/run.sh $(BUILD)

web: setup
	@bash tools/web-build.sh $(WEB)

# The page comes from the games server itself, so its boards are real: same origin, no setting.
serve-web: web build
	@exec $(BUILD)/shardwick-server --listen 127.0.0.1:$(PORT) --db sqlite:server/data/shardwick.db --web $(WEB) $(SERVER_ARGS)

clean:
	@rm -rf $(BUILD) $(SANITIZE_BUILD) $(WEB)
