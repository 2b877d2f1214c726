// Cube texture of the OpenGL driver.
#include "IrrCompileConfig.h"

#ifdef _IRR_COMPILE_WITH_OPENGL_

#include "COpenGLTextureCUBE.h"
#include "COpenGLDriver.h"
#include "SColor.h"
#include "irrString.h"
#include "os.h"

#include <string.h>

namespace irr
{
namespace video
{

namespace
{
	// Names of the faces in face order, for the log.
	const c8* const FaceNames[6] =
	{
		"Postive X", "Negative X", "Positive Y", "Negative Y", "Positive Z", "Negative Z"
	};

	// Face size rule: double from 1 while below the size; above 64 a
	// result larger than the size is halved once.
	u32 faceSize(u32 size)
	{
		u32 result = 1;
		while (result < size && result < 0x80000000u)
			result <<= 1;
		if (result > size && result > 64)
			result >>= 1;
		return result;
	}

	u32 keepA8R8G8B8(u32 argb)
	{
		return argb;
	}

	u16 toA1R5G5B5(u32 argb)
	{
		return A8R8G8B8toA1R5G5B5(argb);
	}

	// Binds a cube map to the active unit for the lifetime of the object and
	// then puts back what was bound, so the driver's record stays true.
	class ScopedCubeBinding
	{
	public:
		explicit ScopedCubeBinding(GLuint name) : Previous(0)
		{
			glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &Previous);
			glBindTexture(GL_TEXTURE_CUBE_MAP, name);
		}
		~ScopedCubeBinding()
		{
			glBindTexture(GL_TEXTURE_CUBE_MAP, static_cast<GLuint>(Previous));
		}
	private:
		GLint Previous;
	};

	// Drops errors left by earlier calls, so that the next check sees ours.
	void clearGLErrors()
	{
		while (glGetError() != GL_NO_ERROR)
		{
		}
	}
}


COpenGLTextureCUBE::COpenGLTextureCUBE(IImage* const faces[6], COpenGLDriver* driver,
		u32 flags, const io::path& name)
	: ITextureCUBE(name), Driver(driver), TextureName(0), InternalFormat(0),
	TextureSize(0,0), ImageSize(0,0), Pitch(0), ColorFormat(ECF_UNKNOWN)
{
	#ifdef _DEBUG
	setDebugName("COpenGLTextureCUBE");
	#endif

	for (u32 i=0; i<6; ++i)
		Images[i] = 0;

	for (u32 i=0; i<6; ++i)
		if (!faces[i])
			return;

	// faces must all have the first face's dimension, which must not be empty
	const core::dimension2d<u32> size = faces[0]->getDimension();
	if (size.Width == 0 || size.Height == 0)
		return;
	for (u32 i=1; i<6; ++i)
		if (faces[i]->getDimension() != size)
			return;

	for (u32 i=0; i<6; ++i)
	{
		Images[i] = faces[i];
		Images[i]->grab();
	}
	ImageSize = size;

	createTexture(flags);
	if (TextureName)
		copyTexture();
}


COpenGLTextureCUBE::~COpenGLTextureCUBE()
{
	if (TextureName)
		glDeleteTextures(1, &TextureName);
	for (u32 i=0; i<6; ++i)
		if (Images[i])
			Images[i]->drop();
}


bool COpenGLTextureCUBE::isSupported(const COpenGLDriver* driver)
{
	return driver->Version >= 103 ||
		driver->queryOpenGLFeature(COpenGLExtensionHandler::IRR_ARB_texture_cube_map);
}


void COpenGLTextureCUBE::createTexture(u32 flags)
{
	TextureSize.Width = faceSize(ImageSize.Width);
	TextureSize.Height = faceSize(ImageSize.Height);

	bool full = false;
	switch (getTextureFormatFromFlags(flags))
	{
	case ETCF_ALWAYS_32_BIT:
		full = true;
		break;
	case ETCF_OPTIMIZED_FOR_QUALITY:
		full = Images[0]->getColorFormat() == ECF_R8G8B8 ||
			Images[0]->getColorFormat() == ECF_A8R8G8B8;
		break;
	default:
		break;
	}
	ColorFormat = full ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
	InternalFormat = full ? GL_RGBA8 : GL_RGB5_A1;
	const GLenum pixelType = full ? GL_UNSIGNED_INT_8_8_8_8_REV : GL_UNSIGNED_SHORT_1_5_5_5_REV;

	if (!isSupported(Driver))
		return;

	// the cube is square: its edge is the width
	const u32 edge = TextureSize.Width;
	// the face copy holds a whole face in memory
	if (!IImage::fitsDataSize(ColorFormat, core::dimension2d<u32>(edge, edge)))
	{
		os::Printer::log("Cube texture faces are too large to hold, not created", getName().getPath(), ELL_ERROR);
		return;
	}
	clearGLErrors();
	glGenTextures(1, &TextureName);
	bool made;
	{
		ScopedCubeBinding binding(TextureName);
		glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
		glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, 0);
		for (u32 f=0; f<6; ++f)
			glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, InternalFormat,
				edge, edge, 0, GL_BGRA, pixelType, 0);
		made = glGetError() == GL_NO_ERROR;
	}
	if (!made)
	{
		glDeleteTextures(1, &TextureName);
		TextureName = 0;
	}
}


bool COpenGLTextureCUBE::copyTexture()
{
	if (ColorFormat == ECF_A1R5G5B5)
		return copyTo16BitFaces();
	return copyTo32BitFaces();
}


bool COpenGLTextureCUBE::copyTo16BitFaces()
{
	return copyFaces<u16>(ECF_A1R5G5B5, toA1R5G5B5, GL_UNSIGNED_SHORT_1_5_5_5_REV, "16");
}


bool COpenGLTextureCUBE::copyTo32BitFaces()
{
	return copyFaces<u32>(ECF_A8R8G8B8, keepA8R8G8B8, GL_UNSIGNED_INT_8_8_8_8_REV, "32");
}


template <class Texel>
bool COpenGLTextureCUBE::copyFaces(ECOLOR_FORMAT directFormat, Texel (*convert)(u32 argb),
		GLenum pixelType, const c8* bitsName)
{
	const u32 edge = TextureSize.Width;
	// faces taller than wide keep only the rows the square face holds
	const u32 rows = core::min_(TextureSize.Height, edge);
	const bool sameSize = TextureSize == ImageSize;

	// point sampling toward the top left: column x takes trunc(x * stepX),
	// row y the truncated sum of y steps
	core::array<u32> sourceColumn(edge);
	const f32 stepX = (f32)ImageSize.Width / (f32)TextureSize.Width;
	for (u32 x=0; x<edge; ++x)
		sourceColumn.push_back(core::min_((u32)((f32)x * stepX), ImageSize.Width - 1));
	core::array<u32> sourceRow(rows);
	const f32 stepY = (f32)ImageSize.Height / (f32)TextureSize.Height;
	f32 r = 0.f;
	for (u32 y=0; y<rows; ++y)
	{
		sourceRow.push_back(core::min_((u32)r, ImageSize.Height - 1));
		r += stepY;
	}

	core::array<Texel> face(edge * edge);
	face.set_used(edge * edge);
	Pitch = edge * sizeof(Texel);

	clearGLErrors();
	ScopedCubeBinding binding(TextureName);
	for (u32 f=0; f<6; ++f)
	{
		IImage* image = Images[f];
		memset(face.pointer(), 0, edge * edge * sizeof(Texel));
		if (image->getColorFormat() == directFormat)
		{
			const u8* data = static_cast<const u8*>(image->lock());
			const u32 pitch = image->getPitch();
			for (u32 y=0; y<rows; ++y)
			{
				const Texel* source = reinterpret_cast<const Texel*>(data + sourceRow[y] * pitch);
				Texel* target = &face[y * edge];
				if (sameSize)
					memcpy(target, source, edge * sizeof(Texel));
				else
					for (u32 x=0; x<edge; ++x)
						target[x] = source[sourceColumn[x]];
			}
			image->unlock();
		}
		else
		{
			for (u32 y=0; y<rows; ++y)
				for (u32 x=0; x<edge; ++x)
					face[y * edge + x] = convert(image->getPixel(sourceColumn[x], sourceRow[y]).color);
		}

		glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, 0, 0, edge, edge,
			GL_BGRA, pixelType, face.const_pointer());
		if (glGetError() != GL_NO_ERROR)
		{
			const core::stringc message = core::stringc("Could not lock ") + FaceNames[f] +
				" Face of DIRECT3D9 " + bitsName + " bit CUBE Texture.";
			os::Printer::log(message.c_str(), ELL_ERROR);
			return false;
		}
	}
	return true;
}

} // end namespace video
} // end namespace irr

#endif // _IRR_COMPILE_WITH_OPENGL_
