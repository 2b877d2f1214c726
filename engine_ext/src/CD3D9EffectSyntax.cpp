// Blanks out HLSL effect-file syntax that one compiled entry point ignores.

#include "CD3D9EffectSyntax.h"

#include <ctype.h>

namespace irr
{
namespace video
{

namespace
{

bool isWordChar(char c)
{
	return isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Overwrites text[begin, end) with blanks, keeping line breaks.
void blank(std::string& text, size_t begin, size_t end)
{
	for (size_t i = begin; i < end && i < text.size(); ++i)
		if (text[i] != '\n')
			text[i] = ' ';
}

// The source with comments, string literals and preprocessor lines blanked,
// so that braces, semicolons and words found in it are code.
std::string codeOnly(const std::string& source)
{
	std::string code = source;
	bool lineStart = true;
	for (size_t i = 0; i < code.size();)
	{
		const char c = code[i];
		size_t end = i + 1;
		if (c == '/' && i + 1 < code.size() && code[i + 1] == '/')
			end = code.find('\n', i);
		else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*')
		{
			end = code.find("*/", i + 2);
			end = (end == std::string::npos) ? end : end + 2;
		}
		else if (c == '"')
		{
			for (end = i + 1; end < code.size() && code[end] != '"' && code[end] != '\n'; ++end)
				if (code[end] == '\\')
					++end;
			++end;
		}
		else if (c == '#' && lineStart)
		{
			// a directive, with its continued lines
			for (end = i; end < code.size() && code[end] != '\n'; ++end)
				if (code[end] == '\\' && end + 1 < code.size() && code[end + 1] == '\n')
					++end;
		}
		else
		{
			if (c == '\n')
				lineStart = true;
			else if (!isspace(static_cast<unsigned char>(c)))
				lineStart = false;
			++i;
			continue;
		}
		if (end == std::string::npos || end > code.size())
			end = code.size();
		blank(code, i, end);
		i = end;
	}
	return code;
}

// Position just after the brace that closes the first "{" at or after from,
// or npos.
size_t afterBlock(const std::string& code, size_t from)
{
	size_t open = code.find('{', from);
	if (open == std::string::npos)
		return open;
	int depth = 0;
	for (size_t i = open; i < code.size(); ++i)
	{
		if (code[i] == '{')
			++depth;
		else if (code[i] == '}' && --depth == 0)
			return i + 1;
	}
	return std::string::npos;
}

// Position just after the ";" that ends the statement going on at from; a
// ";" inside an annotation (<...>) does not end it.
size_t afterStatement(const std::string& code, size_t from)
{
	int angles = 0;
	for (size_t i = from; i < code.size(); ++i)
	{
		if (code[i] == '<')
			++angles;
		else if (code[i] == '>' && angles > 0)
			--angles;
		else if (code[i] == ';' && angles == 0)
			return i + 1;
	}
	return std::string::npos;
}

std::string lowerCase(std::string word)
{
	for (size_t i = 0; i < word.size(); ++i)
		word[i] = static_cast<char>(tolower(static_cast<unsigned char>(word[i])));
	return word;
}

bool isTechnique(const std::string& word)
{
	return word.compare(0, 9, "technique") == 0 && word.find_first_not_of("0123456789", 9) == std::string::npos;
}

bool isTextureType(const std::string& word)
{
	return word == "texture" || word == "texture1d" || word == "texture2d" || word == "texture3d" ||
		word == "texturecube";
}

} // end anonymous namespace


std::string withoutEffectSyntax(const std::string& source)
{
	std::string result = source;
	const std::string code = codeOnly(source);
	int depth = 0;
	size_t statement = 0; // where the current top-level statement starts
	for (size_t i = 0; i < code.size();)
	{
		const char c = code[i];
		if (!isWordChar(c))
		{
			if (c == '{')
				++depth;
			else if (c == '}' && depth > 0 && --depth == 0)
				statement = i + 1;
			else if (c == ';' && depth == 0)
				statement = i + 1;
			++i;
			continue;
		}
		size_t end = i;
		while (end < code.size() && isWordChar(code[end]))
			++end;
		const std::string word = lowerCase(code.substr(i, end - i));
		// qualifiers only between the statement's start and this word
		bool first = true;
		for (size_t p = statement; p < i && first; ++p)
			first = isWordChar(code[p]) || isspace(static_cast<unsigned char>(code[p]));
		size_t removeFrom = i, removeTo = std::string::npos;
		if (depth == 0 && first && isTechnique(word))
			removeTo = afterBlock(code, end);
		else if (depth == 0 && first && isTextureType(word))
		{
			removeFrom = code.find_first_not_of(" \t\r\n", statement);
			removeTo = afterStatement(code, end);
		}
		else if (depth == 0 && word == "sampler_state")
		{
			size_t equals = i;
			while (equals > 0 && isspace(static_cast<unsigned char>(code[equals - 1])))
				--equals;
			if (equals > 0 && code[equals - 1] == '=')
			{
				removeFrom = equals - 1;
				removeTo = afterBlock(code, end);
			}
		}
		if (removeTo == std::string::npos)
		{
			i = end;
			continue;
		}
		blank(result, removeFrom, removeTo);
		i = removeTo;
		if (!isTechnique(word) && !isTextureType(word))
			continue; // the sampler's declaration goes on to its ";"
		statement = removeTo;
	}
	return result;
}

} // end namespace video
} // end namespace irr
