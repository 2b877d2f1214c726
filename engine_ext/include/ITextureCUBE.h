// Cube texture interface: a texture of six square faces, bound by the video
// driver as a cube map.
#ifndef __I_TEXTURE_CUBE_H_INCLUDED__
#define __I_TEXTURE_CUBE_H_INCLUDED__

#include "ITexture.h"

namespace irr
{
namespace video
{

//! A texture of six square faces in the order +X, -X, +Y, -Y, +Z, -Z.
/** Created by IVideoDriver::addTextureCUBE(). Its texels are not accessible:
lock() returns 0. */
class ITextureCUBE : public ITexture
{
public:

	//! constructor
	ITextureCUBE(const io::path& name) : ITexture(name)
	{
	}

	//! Answers ETT_CUBE.
	virtual u32 getTextureType() const { return ETT_CUBE; }
};

} // end namespace video
} // end namespace irr

#endif
