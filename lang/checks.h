#pragma once

// The checks between reading and running: every name resolved to its variable, every
// expression given its type, the constants worked out as fpc works them out while compiling,
// and the layout of the memory laid down from the declarations.

#include <optional>

#include "ast.h"
#include "language.h"

namespace lang::detail {

// Checks the tree, which may end short where the parser stopped; stops at the first error.
std::optional<Error> Check(Tree& tree, Layout* layout);

// "A[0..9]", "B[1..10, 1..10]": an array as messages name it.
std::string ArrayShape(const Variable& variable);

}  // namespace lang::detail
