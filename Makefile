# The two commands of the README:
#   make run   installs what is missing, builds, and starts the game
#   make test  installs what is missing, builds, and runs every test
#   make web   the browser build in build-web/; make serve-web serves it on 127.0.0.1
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
WEB ?= build-web
PORT ?= 8080

.PHONY: run test build setup bench clean web serve-web

setup:
	@bash tools/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/run.sh $(BUILD)/shardwick $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/shardwick_bench

web: setup
	@bash tools/web-build.sh $(WEB)

serve-web: web
	@python3 tools/web-serve.py $(WEB) $(PORT)

clean:
	@rm -rf $(BUILD) $(WEB)
