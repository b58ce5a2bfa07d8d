#pragma once
// A small engine module for the tests: it follows the calling order of every
// module entry with the option table of Tallyer and writes only the header of
// its output file.

namespace engine::testing {

// The module entry.
int test_module_main(int argc, char** argv);

// A module entry whose run ends in an engine fatal error after parsing.
int failing_module_main(int argc, char** argv);

}  // namespace engine::testing
