// SPDX-License-Identifier: GPL-3.0-or-later
// The .reg parser on arbitrary bytes, decoded as the importer decodes a
// file; every change it hands out must be one the store could take.

#include "FuzzInput.h"
#include "RegFileParser.h"
#include "RegFileText.h"
#include "RegistryTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegFileParser parser(RegFileText::decodeFile(FuzzInput::bytes(data, size)));
    int changes = 0;
    const bool parsed = parser.parse([&changes](const RegFileChange& change) {
        ++changes;
        FuzzInput::check(change.key.root == Registry::HKEY_LOCAL_MACHINE ||
                             change.key.root == Registry::HKEY_CURRENT_USER,
                         "a change below an unknown root");
        FuzzInput::check(change.key.problem().isEmpty(), "a key the store can't hold");
        FuzzInput::check(change.kind != RegFileChange::Kind::DeleteKey || !change.key.isRoot(),
                         "a root key deleted");
        return true;
    });
    if (!parsed) {
        FuzzInput::check(!parser.errorString().isEmpty(), "a failure without a message");
        FuzzInput::check(parser.errorLine() >= 1, "a failure without a line number");
    }
    return 0;
}
