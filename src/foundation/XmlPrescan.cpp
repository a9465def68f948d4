/*
 * Decides in one forward pass, without recursion, whether a text is plain XML within set limits,
 * and can record where binary attribute values lie. XmlScan keeps one read pointer that only moves
 * ahead, up to end; run skips the prolog and opens the root, then read_content walks the content
 * and calls open_element for each nested tag. The element, binary-value and copied-byte counters
 * grow across the whole document, so those limits bound the document rather than one element.
 */
#include "foundation/XmlPrescan.h"

#include <cstring>
#include <vector>

namespace vlmr
{

namespace xml_prescan_cpp
{
constexpr int max_hex_digits = 8;      // as many as the framework reads in "&#x...;"
constexpr int max_decimal_digits = 12; // and in "&#...;"

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The framework's name characters below 128; other characters are refused next to a name, as
// whether the framework counts them depends on the locale.
bool is_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.';
}

bool is_hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_decimal_digit(char c)
{
    return c >= '0' && c <= '9';
}

class XmlScan
{
public:
    // strnlen stops at the first zero byte within size, so nothing after it is read.
    XmlScan(const char* text, std::size_t size, int max_depth, std::vector<XmlValueSpan>* binary)
        : text_start(text),
          at(text),
          end(text + strnlen(text, size)),
          limit(max_depth),
          binary_values(binary)
    {}

    bool run()
    {
        skip_prolog();
        // The root must be '<' followed by a name character, so a DOCTYPE, leading text or a
        // missing element fails here.
        if (! starts_with("<") || at + 1 >= end || ! is_name_char(at[1]))
            return false;
        ++at;
        // For a self-closing root such as <a/>, open_element brings depth back to 0 and
        // read_content succeeds at once.
        return open_element() && read_content();
    }

private:
    bool starts_with(const char* word) const
    {
        const auto length = std::strlen(word);
        // The remaining length is checked first, so memcmp never reads past end.
        return static_cast<std::size_t>(end - at) >= length && std::memcmp(at, word, length) == 0;
    }

    bool skip_past(const char* word)
    {
        const auto length = std::strlen(word);
        for (; static_cast<std::size_t>(end - at) >= length; ++at)
            if (std::memcmp(at, word, length) == 0)
            {
                at += length;
                return true;
            }
        return false;
    }

    void skip_spaces()
    {
        while (at < end && is_space(*at))
            ++at;
    }

    bool skip_name()
    {
        const auto start = at;
        while (at < end && is_name_char(*at))
            ++at;
        return at != start && (at == end || static_cast<unsigned char>(*at) < 0x80);
    }

    // White space, comments and processing instructions (the XML header among them).
    void skip_prolog()
    {
        for (;;)
        {
            skip_spaces();
            if (starts_with("<!--"))
            {
                if (! skip_past("-->"))
                    return;
            }
            else if (starts_with("<?"))
            {
                if (! skip_past("?>"))
                    return;
            }
            else
                return;
        }
    }

    bool read_entity()
    {
        ++at; // '&'
        // Five named entities are tried after the '&'; any other name is refused.
        for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            if (starts_with(name))
            {
                at += std::strlen(name);
                return true;
            }
        if (! starts_with("#"))
            return false;
        ++at;
        const bool hex = at < end && (*at == 'x' || *at == 'X');
        if (hex)
            ++at;
        int digits = 0;
        while (at < end && (hex ? is_hex_digit(*at) : is_decimal_digit(*at)))
            ++at, ++digits;
        // A numeric entity needs 1 to 8 hex or 1 to 12 decimal digits and a closing ';': "&#x41;"
        // passes, while "&#;" and nine hex digits fail.
        if (digits == 0 || digits > (hex ? max_hex_digits : max_decimal_digits) || at == end || *at != ';')
            return false;
        ++at;
        return true;
    }

    // The framework's reader builds a value piece by piece, an entity or a run of plain characters
    // at a time, and copies what it has so far at each piece: the copies are counted against
    // max_attribute_copy_bytes, with the escaped length standing for the longer-or-equal one read.
    bool read_quoted()
    {
        const char quote = *at++;
        const auto value_start = at;
        // Only the opening quote character ends the value, so the other quote kind may appear
        // inside it.
        while (at < end && *at != quote)
        {
            // Before each piece, the length read so far is added: for the value a&amp;b the pieces
            // start at 0, 1 and 6, adding 7. copied is never reset, so the bound covers all
            // attribute values of the document.
            copied += static_cast<std::size_t>(at - value_start);
            if (copied > max_attribute_copy_bytes)
                return false;
            if (*at == '&')
            {
                if (! read_entity())
                    return false;
            }
            else
                while (at < end && *at != quote && *at != '&')
                    ++at;
        }
        if (at == end)
            return false;
        ++at;
        return true;
    }

    // After the '<' of an opening tag: its name and attributes up to "/>" or '>'.
    bool open_element()
    {
        // depth rises before the test, so with a limit of 64 the 65th nested level fails; elements
        // counts every opening tag.
        if (++depth > limit || ++elements > max_xml_elements || ! skip_name())
            return false;
        for (int attributes = 0;; ++attributes)
        {
            skip_spaces();
            if (starts_with("/>"))
            {
                at += 2;
                // A self-closing element has no content, so its level ends here.
                --depth;
                return true;
            }
            if (starts_with(">"))
            {
                ++at;
                return true;
            }
            const auto name = at;
            // The attribute limit applies per element, since attributes restarts at 0 for each
            // tag.
            if (attributes == max_xml_attributes || ! skip_name())
                return false;
            const bool binary = is_binary_name(name);
            skip_spaces();
            if (! starts_with("="))
                return false;
            ++at;
            skip_spaces();
            if (at == end || (*at != '"' && *at != '\''))
                return false;
            // value points just after the opening quote; after read_quoted, at - 1 is the closing
            // quote, so the span holds the value without its quotes.
            const auto value = at + 1;
            if (! read_quoted() || (binary && ! note_binary_value(value, at - 1)))
                return false;
        }
    }

    bool is_binary_name(const char* name) const
    {
        constexpr std::size_t prefix_length = sizeof(binary_attribute_prefix) - 1;
        return static_cast<std::size_t>(at - name) >= prefix_length &&
               std::memcmp(name, binary_attribute_prefix, prefix_length) == 0;
    }

    bool note_binary_value(const char* value_begin, const char* value_end)
    {
        // Binary values are counted even when no vector is given.
        if (++binary_count > max_xml_binary_values)
            return false;
        if (binary_values != nullptr)
            binary_values->push_back({ static_cast<std::size_t>(value_begin - text_start),
                                       static_cast<std::size_t>(value_end - text_start) });
        return true;
    }

    // Everything up to the end tag of the outermost element.
    bool read_content()
    {
        while (depth > 0)
        {
            if (at == end)
                return false;
            if (*at == '&')
            {
                if (! read_entity())
                    return false;
            }
            else if (*at != '<')
                ++at;
            else if (starts_with("</"))
            {
                // The end tag's name is skipped, not matched against the open one; only its '>'
                // and the depth count matter.
                if (! skip_past(">"))
                    return false;
                --depth;
            }
            else if (starts_with("<!--"))
            {
                if (! skip_past("-->"))
                    return false;
            }
            else if (starts_with("<![CDATA["))
            {
                // CDATA is skipped whole, so '<' and '&' inside it are not read.
                if (! skip_past("]]>"))
                    return false;
            }
            else if (at + 1 < end && is_name_char(at[1]))
            {
                ++at;
                if (! open_element())
                    return false;
            }
            else
                return false;
        }
        return true;
    }

    const char* const text_start;
    const char* at;
    const char* const end;
    const int limit;
    std::vector<XmlValueSpan>* const binary_values;
    int depth = 0;
    int elements = 0;
    int binary_count = 0;
    std::size_t copied = 0;
};
} // namespace xml_prescan_cpp

bool is_plain_xml_within_limits(const char* text, std::size_t size, int max_depth,
                                std::vector<XmlValueSpan>* binary_values)
{
    // A null text is refused before strnlen could read it.
    return text != nullptr && xml_prescan_cpp::XmlScan(text, size, max_depth, binary_values).run();
}

} // namespace vlmr
