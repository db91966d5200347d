package org.ludora.testing;

import java.lang.reflect.Array;
import java.util.ArrayList;
import java.util.List;

/** The little JSON the recorder writes and the callback helpers read: no objects needed. */
public final class Json {
    private Json() {}

    /** null, strings, booleans, numbers, arrays and lists; anything else as its string. */
    public static String write(Object value) {
        StringBuilder out = new StringBuilder();
        write(out, value);
        return out.toString();
    }

    public static String quote(String text) {
        StringBuilder out = new StringBuilder();
        quote(out, text);
        return out.toString();
    }

    private static void write(StringBuilder out, Object value) {
        if (value == null) {
            out.append("null");
        } else if (value instanceof String) {
            quote(out, (String) value);
        } else if (value instanceof Boolean || value instanceof Integer || value instanceof Long
                || value instanceof Short || value instanceof Byte) {
            out.append(value);
        } else if (value instanceof Float || value instanceof Double) {
            double d = ((Number) value).doubleValue();
            out.append(Double.isFinite(d) ? value.toString() : "null");
        } else if (value instanceof List) {
            writeArray(out, ((List<?>) value).toArray());
        } else if (value.getClass().isArray()) {
            Object[] items = new Object[Array.getLength(value)];
            for (int i = 0; i < items.length; ++i) items[i] = Array.get(value, i);
            writeArray(out, items);
        } else {
            quote(out, value.toString());
        }
    }

    private static void writeArray(StringBuilder out, Object[] items) {
        out.append('[');
        for (int i = 0; i < items.length; ++i) {
            if (i > 0) out.append(',');
            write(out, items[i]);
        }
        out.append(']');
    }

    private static void quote(StringBuilder out, String text) {
        out.append('"');
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (c < 0x20 || Character.isSurrogate(c)) {
                        out.append(String.format("\\u%04x", (int) c));
                    } else {
                        out.append(c);
                    }
            }
        }
        out.append('"');
    }

    /** A JSON array of null, booleans, integers (as Long), strings and nested arrays. */
    public static List<Object> parseArray(String text) {
        if (text == null) throw new IllegalArgumentException("no arguments given");
        Parser p = new Parser(text);
        Object value = p.value();
        p.skipSpace();
        if (p.pos != text.length()) throw p.error("text after the value");
        if (!(value instanceof List)) throw p.error("expected an array");
        @SuppressWarnings("unchecked")
        List<Object> list = (List<Object>) value;
        return list;
    }

    private static final class Parser {
        final String s;
        int pos;

        Parser(String s) { this.s = s; }

        IllegalArgumentException error(String what) {
            return new IllegalArgumentException("bad JSON at " + pos + ": " + what + " in " + s);
        }

        void skipSpace() {
            while (pos < s.length() && Character.isWhitespace(s.charAt(pos))) ++pos;
        }

        boolean take(String word) {
            if (s.startsWith(word, pos)) {
                pos += word.length();
                return true;
            }
            return false;
        }

        Object value() {
            skipSpace();
            if (pos >= s.length()) throw error("unexpected end");
            char c = s.charAt(pos);
            if (take("null")) return null;
            if (take("true")) return Boolean.TRUE;
            if (take("false")) return Boolean.FALSE;
            if (c == '"') return string();
            if (c == '[') return array();
            if (c == '-' || (c >= '0' && c <= '9')) return number();
            throw error("unexpected character");
        }

        List<Object> array() {
            ++pos;
            List<Object> out = new ArrayList<>();
            skipSpace();
            if (take("]")) return out;
            while (true) {
                out.add(value());
                skipSpace();
                if (take("]")) return out;
                if (!take(",")) throw error("expected , or ]");
            }
        }

        Long number() {
            int start = pos;
            if (s.charAt(pos) == '-') ++pos;
            while (pos < s.length() && Character.isDigit(s.charAt(pos))) ++pos;
            try {
                return Long.parseLong(s.substring(start, pos));
            } catch (NumberFormatException e) {
                throw error("expected an integer");
            }
        }

        String string() {
            ++pos;
            StringBuilder out = new StringBuilder();
            while (pos < s.length()) {
                char c = s.charAt(pos++);
                if (c == '"') return out.toString();
                if (c != '\\') {
                    out.append(c);
                    continue;
                }
                if (pos >= s.length()) break;
                char e = s.charAt(pos++);
                switch (e) {
                    case '"': case '\\': case '/': out.append(e); break;
                    case 'n': out.append('\n'); break;
                    case 'r': out.append('\r'); break;
                    case 't': out.append('\t'); break;
                    case 'b': out.append('\b'); break;
                    case 'f': out.append('\f'); break;
                    case 'u':
                        if (pos + 4 > s.length()) throw error("short \\u escape");
                        try {
                            out.append((char) Integer.parseInt(s.substring(pos, pos + 4), 16));
                        } catch (NumberFormatException ex) {
                            throw error("bad \\u escape");
                        }
                        pos += 4;
                        break;
                    default: throw error("bad escape");
                }
            }
            throw error("unterminated string");
        }
    }
}
