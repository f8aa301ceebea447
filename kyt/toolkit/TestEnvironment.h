#pragma once

// Whether the program runs inside the development environment it is built with. No such environment loads this
// program into its own process, so the answer is always no.
namespace kyt::TestEnvironment {

constexpr bool IsRunningInIde() {
    return false;
}

}  // namespace kyt::TestEnvironment
