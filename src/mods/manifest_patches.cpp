/*
 * Turns the patch array of a manifest document into ModPatch records appended to the package,
 * throwing through manifest_fail at the first broken rule. An entry is built in steps that lean on
 * one another: owning feature, target and address, expected guard bytes, one of three replacement
 * modes, placement, then conditions. The modes are literal bytes, one value encoded from an
 * integer option, or a list of sparse fields, and they are checked against what the patch already
 * holds. The format version, features and options of the package must therefore be loaded before
 * read_patches runs.
 */
#include "mods/manifest_reading.h"

#include <cctype>
#include <set>

namespace CorvantisV4 {

namespace {

// A disc offset is divided by one of these two sizes, depending on the target: 23520 falls in
// sector 10 for disc_raw but in sector 11 for disc_user.
constexpr uint64_t RAW_SECTOR_SIZE = 2352;
constexpr uint64_t USER_SECTOR_SIZE = 2048;
// One past the highest 32-bit address, so it needs a 64-bit type.
constexpr uint64_t GUEST_ADDRESS_SPACE = 0x100000000ull;
constexpr uint64_t MAX_LBA = 0xFFFFFFFFull;
constexpr size_t MIPS_PAIR_LENGTH = 8;
constexpr uint64_t INSTRUCTION_ALIGN = 4;

struct OpName {
    const char* text;
    ModIntegerPredicateOp op;
};

constexpr OpName PREDICATE_OPS[] = {
    {"eq", ModIntegerPredicateOp::eq}, {"ne", ModIntegerPredicateOp::ne}, {"lt", ModIntegerPredicateOp::lt},
    {"le", ModIntegerPredicateOp::le}, {"gt", ModIntegerPredicateOp::gt}, {"ge", ModIntegerPredicateOp::ge},
};

// Keys outside these sets are refused, so a misspelt optional key stops the load instead of
// silently leaving its default in force.
const std::set<std::string> REPLACE_FROM_KEYS = {"option", "encoding", "offset", "addend", "omit_when_default"};
// Has no omit_when_default, so that key is reported as unknown inside a sparse field.
const std::set<std::string> FIELD_KEYS = {"offset", "option", "replace", "encoding", "addend"};
const std::set<std::string> WHEN_INTEGER_KEYS = {"option", "op", "value"};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Drops underscores and whitespace first, then pairs what remains, so "3C 08_80 01" gives four
// bytes. Empty text succeeds with no bytes; callers that need content must test for that
// themselves.
bool parse_hex_bytes(const std::string& text, std::vector<unsigned char>& bytes) {
    std::string digits;
    for (char c : text)
        if (c != '_' && !std::isspace(static_cast<unsigned char>(c))) digits.push_back(c);
    // Tested before bytes is cleared: an odd digit count leaves the old content in place, while a
    // bad digit further on leaves the bytes decoded so far.
    if (digits.size() % 2 != 0) return false;
    bytes.clear();
    for (size_t i = 0; i < digits.size(); i += 2) {
        int high = hex_digit(digits[i]);
        int low = hex_digit(digits[i + 1]);
        if (high < 0 || low < 0) return false;
        // For "3C" the high digit 3 becomes 48 and the low digit 12 fills the lower four bits,
        // giving 60.
        bytes.push_back(static_cast<unsigned char>(high << 4 | low));
    }
    return true;
}

// The match is exact and case-sensitive; on failure op keeps its previous value.
bool parse_integer_predicate_op(const std::string& text, ModIntegerPredicateOp& op) {
    for (const OpName& entry : PREDICATE_OPS) {
        if (text == entry.text) {
            op = entry.op;
            return true;
        }
    }
    return false;
}

// Expects a table, which callers check beforehand. The message is a prefix to which the offending
// key is appended.
void require_known_keys(const toml::value& table, const std::set<std::string>& known, const std::string& message) {
    for (const auto& [key, value] : table.as_table())
        if (!known.count(key)) manifest_fail(message + key);
}

// Gives null both for a missing option and for one of another type, so callers need a single test
// before reading min, max or step.
const ModOption* integer_option(const ModPackage& package, const std::string& feature, const std::string& id) {
    const ModOption* option = find_option(package, feature, id);
    return option && option->type == ModOptionType::integer ? option : nullptr;
}

// The key that holds the position depends on the target: main_exe reads "address", the disc
// targets read "offset". Both end up in patch.address, whose meaning therefore follows
// patch.target.
void read_target(const toml::value& entry, ModPatch& patch) {
    const std::string target = toml::find<std::string>(entry, "target");
    if (target == "main_exe") {
        patch.target = ModPatchTarget::main_exe;
        const int64_t address = toml::find<toml::integer>(entry, "address");
        // TOML integers are signed, so the sign is tested before the cast; -1 would otherwise
        // become the largest unsigned value.
        if (address < 0) manifest_fail("patch address is negative");
        patch.address = static_cast<uint64_t>(address);
        return;
    }
    if (target == "disc_raw" || target == "disc")
        patch.target = ModPatchTarget::disc_raw;
    else if (target == "disc_user")
        patch.target = ModPatchTarget::disc_user;
    else
        manifest_fail("patch target must be main_exe, disc_raw, or disc_user");
    const int64_t offset = toml::find<toml::integer>(entry, "offset");
    if (offset < 0) manifest_fail("patch offset is negative");
    patch.address = static_cast<uint64_t>(offset);
}

// Needs feature, target, address and expected already set in the patch, since the option lookup
// and the range checks read them.
void read_replace_from(const toml::value& entry, const ModPackage& package, ModPatch& patch) {
    if (package.format_version < 2) manifest_fail("replace_from requires format_version 2");
    const toml::value& table = toml::find(entry, "replace_from");
    if (!table.is_table()) toml::find<toml::table>(entry, "replace_from");  // library type error
    require_known_keys(table, REPLACE_FROM_KEYS, "replace_from has unknown field: ");
    patch.replace_from_option = toml::find<std::string>(table, "option");
    const std::string encoding = toml::find<std::string>(table, "encoding");
    const int64_t offset = toml::find_or<toml::integer>(table, "offset", 0);
    if (offset < 0) manifest_fail("replace_from offset must not be negative");
    patch.replace_from_offset = static_cast<uint64_t>(offset);
    patch.replace_from_addend = toml::find_or<toml::integer>(table, "addend", 0);
    patch.omit_when_default = toml::find_or<bool>(table, "omit_when_default", false);
    if (!parse_value_encoding(encoding, patch.replace_from_encoding))
        manifest_fail("replace_from encoding is unsupported");
    const bool typed = patch.replace_from_encoding == ModValueEncoding::mips_lui_ori_u32;
    // These two features need a newer format than replace_from itself, so a version 2 manifest may
    // use replace_from but not either of them.
    if ((typed || patch.omit_when_default) && package.format_version < 3)
        manifest_fail("typed MIPS encodings and omit_when_default require format_version 3");
    const ModOption* option = integer_option(package, patch.feature, patch.replace_from_option);
    if (!option) manifest_fail("replace_from must reference a same-feature integer option");
    const uint64_t length = patch.expected.size();
    // The first comparison keeps the subtraction below from wrapping. With 8 expected bytes and
    // offset 6, 2 bytes remain, so a value 4 bytes wide is refused.
    if (length < patch.replace_from_offset ||
        length - patch.replace_from_offset < value_encoding_width(patch.replace_from_encoding))
        manifest_fail("replace_from value exceeds expected byte range");
    if (!option_range_fits_encoding(*option, patch.replace_from_encoding, patch.replace_from_addend))
        manifest_fail("replace_from option range/addend does not fit encoding");
    if (!typed) return;
    // The typed encoding rewrites a whole instruction pair, so the guard must be exactly those 8
    // bytes. The length test also has to precede the pair check below, which gets a bare pointer
    // with no size.
    if (patch.target != ModPatchTarget::main_exe || length != MIPS_PAIR_LENGTH ||
        patch.address % INSTRUCTION_ALIGN != 0 || patch.replace_from_addend != 0 || patch.replace_from_offset != 0)
        manifest_fail("typed MIPS LUI/ORI encoding requires one aligned complete main_exe instruction pair at offset "
                      "zero without an addend");
    if (!is_linked_lui_ori_pair(patch.expected.data()))
        manifest_fail("typed MIPS encoding guard is not a linked LUI/ORI register pair");
}

// Written as a subtraction after the offset test so that a huge offset cannot overflow a sum. For
// an 8-byte guard, offset 4 with length 4 fits, and offset 6 with length 4 does not.
bool span_inside_guard(const ModPatch& patch, uint64_t offset, uint64_t length) {
    const uint64_t guard = patch.expected.size();
    return offset <= guard && guard - offset >= length;
}

// Uses field.offset, which read_fields stores before calling this. Unlike a whole-patch replace,
// the bytes may cover just part of the guard.
void read_literal_field(const toml::value& table, const ModPatch& patch, ModPatchField& field) {
    if (!parse_hex_bytes(toml::find<std::string>(table, "replace"), field.replace) || field.replace.empty())
        manifest_fail("sparse patch literal field must be non-empty hex");
    if (!span_inside_guard(patch, field.offset, field.replace.size()))
        manifest_fail("sparse patch field exceeds expected guard");
}

void read_dynamic_field(const toml::value& table, const ModPackage& package, const ModPatch& patch,
                        ModPatchField& field) {
    // A table with just an addend is classed as dynamic by read_fields and ends here.
    if (!has_key(table, "option") || !has_key(table, "encoding"))
        manifest_fail("sparse dynamic field requires option and encoding");
    field.option = toml::find<std::string>(table, "option");
    if (!parse_value_encoding(toml::find<std::string>(table, "encoding"), field.encoding))
        manifest_fail("sparse dynamic field encoding is unsupported");
    field.addend = toml::find_or<toml::integer>(table, "addend", 0);
    const ModOption* option = integer_option(package, patch.feature, field.option);
    if (!option) manifest_fail("sparse dynamic field must reference a same-feature integer option");
    if (!option_range_fits_encoding(*option, field.encoding, field.addend))
        manifest_fail("sparse dynamic field option range/addend does not fit encoding");
    if (field.encoding == ModValueEncoding::mips_lui_ori_u32) {
        // The order of the terms matters: the span test must pass before the guard bytes are read
        // at field.offset. Alignment is that of the final address, so offset 2 is acceptable when
        // patch.address is 2 modulo 4.
        const bool aligned_pair = patch.target == ModPatchTarget::main_exe && field.addend == 0 &&
                                  (patch.address + field.offset) % INSTRUCTION_ALIGN == 0 &&
                                  span_inside_guard(patch, field.offset, MIPS_PAIR_LENGTH) &&
                                  is_linked_lui_ori_pair(patch.expected.data() + field.offset);
        if (!aligned_pair)
            manifest_fail("sparse typed MIPS field requires an aligned linked main_exe LUI/ORI guard without an addend");
    }
    if (!span_inside_guard(patch, field.offset, value_encoding_width(field.encoding)))
        manifest_fail("sparse patch field exceeds expected guard");
}

std::vector<ModByteSpan> owned_spans(const ModPatchField& field) {
    const uint32_t offset = static_cast<uint32_t>(field.offset);  // inside the guard, checked before
    // A non-empty replace marks a literal field, because read_literal_field refuses empty ones and
    // the dynamic path does not fill it.
    if (!field.replace.empty()) return {{offset, static_cast<uint32_t>(field.replace.size())}};
    return encoded_field_spans(field.encoding, offset);
}

void read_fields(const toml::value& entry, const ModPackage& package, ModPatch& patch) {
    if (package.format_version < 4) manifest_fail("sparse patch fields require format_version 4");
    const toml::array& tables = toml::find<toml::array>(entry, "fields");
    if (tables.empty()) manifest_fail("sparse patch fields must not be empty");
    // Spans claimed by earlier fields of this patch. Overlap is refused because two fields writing
    // the same byte would make the result depend on their order.
    std::vector<ModByteSpan> taken;
    for (const toml::value& table : tables) {
        if (!table.is_table()) toml::get<toml::table>(table);  // library type error
        require_known_keys(table, FIELD_KEYS, "sparse patch field has unknown field: ");
        ModPatchField field;
        const int64_t offset = toml::find_or<toml::integer>(table, "offset", 0);
        if (offset < 0) manifest_fail("sparse patch field offset must not be negative");
        field.offset = static_cast<uint64_t>(offset);
        const bool literal = has_key(table, "replace");
        const bool dynamic = has_key(table, "option") || has_key(table, "encoding") || has_key(table, "addend");
        // Equal flags mean both kinds were given or neither was; both cases are errors.
        if (literal == dynamic)
            manifest_fail("sparse patch field requires exactly one of literal replace or option encoding");
        if (literal)
            read_literal_field(table, patch, field);
        else
            read_dynamic_field(table, package, patch, field);
        const std::vector<ModByteSpan> spans = owned_spans(field);
        for (const ModByteSpan& span : spans)
            for (const ModByteSpan& earlier : taken)
                if (spans_overlap(span, earlier)) manifest_fail("sparse patch fields overlap");
        // Added after the comparison, so a field is checked against its predecessors and not
        // against itself.
        taken.insert(taken.end(), spans.begin(), spans.end());
        patch.fields.push_back(std::move(field));
    }
}

void check_placement(const ModPatch& patch) {
    const uint64_t length = patch.expected.size();
    if (patch.target == ModPatchTarget::main_exe) {
        // The address is compared first so the subtraction cannot wrap. At 0xFFFFFFF8, 8 bytes
        // just fit and 9 do not.
        if (patch.address >= GUEST_ADDRESS_SPACE || GUEST_ADDRESS_SPACE - patch.address < length)
            manifest_fail("main_exe patch exceeds 32-bit guest address space");
        return;
    }
    const uint64_t sector = patch.target == ModPatchTarget::disc_raw ? RAW_SECTOR_SIZE : USER_SECTOR_SIZE;
    // A raw offset of 2350 with 4 bytes gives 2354, past 2352, and fails. A guard longer than one
    // sector fails at whatever offset it has.
    if (patch.address % sector + length > sector) manifest_fail("disc patch may not cross a sector boundary");
    if (patch.address / sector > MAX_LBA) manifest_fail("disc patch LBA exceeds runtime index range");
}

void read_when_integer(const toml::value& entry, const ModPackage& package, ModPatch& patch) {
    if (package.format_version < 4) manifest_fail("when_integer requires format_version 4");
    const toml::value& table = toml::find(entry, "when_integer");
    if (!table.is_table()) toml::find<toml::table>(entry, "when_integer");  // library type error
    require_known_keys(table, WHEN_INTEGER_KEYS, "when_integer has unknown field: ");
    patch.has_when_integer = true;
    patch.when_integer_option = toml::find<std::string>(table, "option");
    if (!parse_integer_predicate_op(toml::find<std::string>(table, "op"), patch.when_integer_op))
        manifest_fail("when_integer op must be eq, ne, lt, le, gt, or ge");
    patch.when_integer_value = toml::find<toml::integer>(table, "value");
    const ModOption* option = integer_option(package, patch.feature, patch.when_integer_option);
    if (!option) manifest_fail("when_integer must reference a same-feature integer option");
    const int64_t value = patch.when_integer_value;
    // Ordering operators need just a value within bounds; eq and ne face the stricter test below.
    if (value < option->min || value > option->max) manifest_fail("when_integer value is outside option bounds");
    const bool equality = patch.when_integer_op == ModIntegerPredicateOp::eq ||
                          patch.when_integer_op == ModIntegerPredicateOp::ne;
    // A step below 1 is caught before the modulo, which avoids dividing by zero, and unsigned
    // subtraction avoids signed overflow. With min 0 and step 5, eq 10 is accepted but eq 7 is
    // refused, since the option cannot take that value.
    if (equality && (option->step < 1 || (static_cast<uint64_t>(value) - static_cast<uint64_t>(option->min)) %
                                                 static_cast<uint64_t>(option->step) != 0))
        manifest_fail("when_integer equality value is not selectable");
}

void read_mode(const toml::value& entry, const ModPackage& package, ModPatch& patch) {
    // Each has_key result counts as 0 or 1, so the sum is the number of modes present.
    const int modes = has_key(entry, "replace") + has_key(entry, "replace_from") + has_key(entry, "fields");
    if (modes != 1) manifest_fail("patch requires exactly one of replace, replace_from, or fields");
    if (has_key(entry, "replace")) {
        // The guard is already known to be non-empty, so equal length also rules out an empty
        // replacement.
        if (!parse_hex_bytes(toml::find<std::string>(entry, "replace"), patch.replace) ||
            patch.replace.size() != patch.expected.size())
            manifest_fail("patch expected/replace must be equal-length non-empty hex");
    } else if (has_key(entry, "replace_from")) {
        read_replace_from(entry, package, patch);
    } else {
        read_fields(entry, package, patch);
    }
}

ModPatch read_patch(const toml::value& entry, const ModPackage& package, int64_t position) {
    ModPatch patch;
    patch.feature = legacy_package(package) ? std::string("legacy") : toml::find<std::string>(entry, "feature");
    if (!find_feature(package, patch.feature)) manifest_fail("patch references unknown feature");
    read_target(entry, patch);
    if (!parse_hex_bytes(toml::find<std::string>(entry, "expected"), patch.expected) || patch.expected.empty())
        manifest_fail("patch expected must be non-empty hex");
    read_mode(entry, package, patch);
    check_placement(patch);
    // Without an explicit order the entry keeps its place in the array, counted from 0: the third
    // patch gets 2.
    patch.order = toml::find_or<toml::integer>(entry, "order", position);
    read_conditions(entry, package.options, patch.feature, patch.conditions, "patch");
    if (!patch.conditions.empty()) {
        // The conditions are a sorted map, so these two fields hold the condition whose option id
        // sorts first, not the one written first.
        patch.when_option = patch.conditions.begin()->first;
        patch.when_value = patch.conditions.begin()->second;
    }
    if (has_key(entry, "when_integer")) read_when_integer(entry, package, patch);
    return patch;
}

}  // namespace

// Appends as it goes, so a failure leaves the earlier patches in the package. A document without
// the key adds nothing.
void read_patches(const toml::value& doc, ModPackage& package) {
    if (!has_key(doc, "patch")) return;
    int64_t position = 0;
    for (const toml::value& entry : toml::find<toml::array>(doc, "patch")) {
        if (!entry.is_table()) toml::get<toml::table>(entry);  // library type error
        package.patches.push_back(read_patch(entry, package, position));
        // Advances for entries with an explicit order too, so defaults reflect the array position.
        ++position;
    }
}

}  // namespace CorvantisV4
