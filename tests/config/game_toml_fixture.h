// A project folder outside the repository (marked by .gitignore) into which
// each test writes a game.toml and loads it.
#pragma once

#include "config/config.h"
#include "config_test_support.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace config_test {

// [game] with all four layout keys, so no executable is needed.
inline const std::string GAME_BLOCK = R"([game]
name = "Tolvarine"
exe = "TQRX_418.26"
load_address = "0x80010000"
entry_pc = "80010800"
text_size = "0x2000"
stack_base = "0x801FFF00"
)";
inline const std::string RECOMPILER_BLOCK = "[recompiler]\nseeds = \"seeds.toml\"\n";

class GameTomlTest : public ::testing::Test {
protected:
    void SetUp() override { write_file(root() / ".gitignore", ""); }

    std::filesystem::path root() const { return tmp_.path() / "project"; }
    std::filesystem::path toml_path() const { return root() / "game.toml"; }
    std::string context() const { return toml_path().string(); }

    CorvantisV4::GameConfig load(const std::string& text)
    {
        write_file(toml_path(), text);
        return CorvantisV4::load_game_config(toml_path());
    }

    // The minimal valid file followed by extra text (later tables).
    CorvantisV4::GameConfig load_with(const std::string& extra) { return load(GAME_BLOCK + RECOMPILER_BLOCK + extra); }

    // The text of the exception the load throws, with the file's path written
    // as "{ctx}"; empty when it loads.
    std::string error_of(const std::string& text)
    {
        try {
            load(text);
        } catch (const std::exception& e) {
            std::string what = e.what();
            const std::string ctx = context();
            for (size_t at = what.find(ctx); at != std::string::npos; at = what.find(ctx))
                what.replace(at, ctx.size(), "{ctx}");
            return what;
        }
        return {};
    }

private:
    TempDir tmp_;
};

}  // namespace config_test
