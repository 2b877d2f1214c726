// Cube texture of the OpenGL driver: a GL cube map built once from six face
// images.
#ifndef __C_OPEN_GL_TEXTURE_CUBE_H_INCLUDED__
#define __C_OPEN_GL_TEXTURE_CUBE_H_INCLUDED__

#include "IrrCompileConfig.h"
#ifdef _IRR_COMPILE_WITH_OPENGL_

#include "ITextureCUBE.h"
#include "IImage.h"
#include "COpenGLTexture.h"

namespace irr
{
namespace video
{

class COpenGLDriver;

//! OpenGL cube texture of one level.
/** Face size: the image width and height each go to a power of two, raised
up to 64 and lowered above 64 (1 stays 1, 33 gives 64, 100 gives 64, 600
gives 512). The cube edge is the width so found; the height only sets how
many rows of each face are written. Faces are point-sampled from their
images when the sizes differ. */
class COpenGLTextureCUBE : public ITextureCUBE
{
public:

	//! Builds the cube map from the six images (+X, -X, +Y, -Y, +Z, -Z).
	/** When an image is missing, when their dimensions differ or are empty,
	or when the driver cannot make the cube map, the texture has no GL
	texture and binds as no texture. */
	COpenGLTextureCUBE(IImage* const faces[6], COpenGLDriver* driver, u32 flags, const io::path& name);

	virtual ~COpenGLTextureCUBE();

	//! The faces are not accessible: always 0.
	virtual void* lock(E_TEXTURE_LOCK_MODE mode=ETLM_READ_WRITE, u32 mipmapLevel=0) { return 0; }

	virtual void unlock() {}

	//! Dimension of the face images.
	virtual const core::dimension2d<u32>& getOriginalSize() const { return ImageSize; }

	//! Face size: the edge from the image width, the written rows from the image height.
	virtual const core::dimension2d<u32>& getSize() const { return TextureSize; }

	virtual E_DRIVER_TYPE getDriverType() const { return EDT_OPENGL; }

	//! ECF_A8R8G8B8 or ECF_A1R5G5B5; ECF_UNKNOWN when the images were refused.
	virtual ECOLOR_FORMAT getColorFormat() const { return ColorFormat; }

	//! Row pitch in bytes of the faces; 0 before they were written.
	virtual u32 getPitch() const { return Pitch; }

	virtual void regenerateMipMapLevels(void* mipmapData=0) {}

	//! GL name of the cube map; 0 when there is none.
	GLuint getOpenGLTextureName() const { return TextureName; }

	//! True when the driver's OpenGL has cube maps.
	static bool isSupported(const COpenGLDriver* driver);

private:

	//! Creates the GL cube map of the face size and the format chosen by the flags.
	void createTexture(u32 flags);

	//! Writes all six faces; false when a face could not be written.
	bool copyTexture();

	bool copyTo16BitFaces();
	bool copyTo32BitFaces();

	//! Writes the faces in one texel format; faces whose image has
	//! directFormat are copied raw, others converted pixel by pixel.
	template <class Texel>
	bool copyFaces(ECOLOR_FORMAT directFormat, Texel (*convert)(u32 argb),
		GLenum pixelType, const c8* bitsName);

	IImage* Images[6];
	COpenGLDriver* Driver;
	GLuint TextureName;
	GLint InternalFormat;
	core::dimension2d<u32> TextureSize;
	core::dimension2d<u32> ImageSize;
	u32 Pitch;
	ECOLOR_FORMAT ColorFormat;
};

} // end namespace video
} // end namespace irr

#endif // _IRR_COMPILE_WITH_OPENGL_
#endif
