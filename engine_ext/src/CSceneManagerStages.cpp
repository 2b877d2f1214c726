// Staged drawing of the scene manager: the frame of drawAll() cut into
// stages that run by a bit mask, so that a renderer can draw the registered
// nodes itself between the engine's preparation and its later passes.
#include "CSceneManager.h"
#include "IVideoDriver.h"
#include "ICameraSceneNode.h"
#include "ILightManager.h"
#include "os.h"

namespace irr
{
namespace scene
{

namespace
{
	ISceneNode* nodeOf(ISceneNode* node)
	{
		return node;
	}

	template <class Entry>
	ISceneNode* nodeOf(const Entry& entry)
	{
		return entry.Node;
	}

	// Renders the nodes of a list in its order, inside the light manager's
	// per-node hooks when there is one.
	template <class List>
	void renderNodes(const List& list, ILightManager* lightManager)
	{
		for (u32 i=0; i<list.size(); ++i)
		{
			ISceneNode* node = nodeOf(list[i]);
			if (lightManager)
				lightManager->OnNodePreRender(node);
			node->render();
			if (lightManager)
				lightManager->OnNodePostRender(node);
		}
	}

	// Replaces the array's content by the list's nodes; the capacity is
	// exactly the list's length.
	template <class List>
	void copyNodes(const List& list, core::array<ISceneNode*>& nodes)
	{
		nodes.reallocate(list.size());
		nodes.set_used(0);
		for (u32 i=0; i<list.size(); ++i)
			nodes.push_back(nodeOf(list[i]));
	}
}


void CSceneManager::drawAllStages(u32 stages)
{
	if (!Driver)
		return;

	typedef void (CSceneManager::*DrawStage)();
	static const struct
	{
		u32 bit;
		DrawStage draw;
	} order[] =
	{
		{ ESDS_PREPARE, &CSceneManager::drawPrepareStage },
		{ ESDS_CAMERA, &CSceneManager::drawCameraStage },
		{ ESDS_LIGHT, &CSceneManager::drawLightStage },
		{ ESDS_SKY_BOX, &CSceneManager::drawSkyBoxStage },
		{ ESDS_SOLID, &CSceneManager::drawSolidStage },
		{ ESDS_SHADOW, &CSceneManager::drawShadowStage },
		{ ESDS_TRANSPARENT, &CSceneManager::drawTransparentStage },
		{ ESDS_TRANSPARENT_EFFECT, &CSceneManager::drawTransparentEffectStage },
		{ ESDS_END, &CSceneManager::drawEndStage }
	};
	for (u32 i=0; i<sizeof(order)/sizeof(order[0]); ++i)
		if (stages & order[i].bit)
			(this->*order[i].draw)();

	CurrentRendertime = ESNRP_NONE;
}


void CSceneManager::setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass)
{
	CurrentRendertime = pass;
}


void CSceneManager::getLightNodeList(core::array<ISceneNode*>& nodes)
{
	copyNodes(LightList, nodes);
}


void CSceneManager::getSolidNodeList(core::array<ISceneNode*>& nodes)
{
	copyNodes(SolidNodeList, nodes);
}


void CSceneManager::getTransparentNodeList(core::array<ISceneNode*>& nodes)
{
	copyNodes(TransparentNodeList, nodes);
}


void CSceneManager::getTransparentEffectNodeList(core::array<ISceneNode*>& nodes)
{
	copyNodes(TransparentEffectNodeList, nodes);
}


void CSceneManager::beginRenderStage(E_SCENE_NODE_RENDER_PASS pass)
{
	CurrentRendertime = pass;
	Driver->getOverrideMaterial().Enabled = ((Driver->getOverrideMaterial().EnablePasses & CurrentRendertime) != 0);
	if (LightManager)
		LightManager->OnRenderPassPreRender(CurrentRendertime);
}


void CSceneManager::endRenderStage()
{
	if (LightManager)
		LightManager->OnRenderPassPostRender(CurrentRendertime);
}


//! The opening of drawAll(), and the sorting it does pass by pass.
void CSceneManager::drawPrepareStage()
{
	// The frame's counters, in every build (drawAll keeps them only in
	// debug builds of the engine).
	Parameters.setAttribute("culled", 0);
	Parameters.setAttribute("calls", 0);
	Parameters.setAttribute("drawn_solid", 0);
	Parameters.setAttribute("drawn_transparent", 0);
	Parameters.setAttribute("drawn_transparent_effect", 0);

	Driver->setMaterial(video::SMaterial());
	Driver->setTransform(video::ETS_PROJECTION, core::IdentityMatrix);
	Driver->setTransform(video::ETS_VIEW, core::IdentityMatrix);
	Driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
	for (u32 i=video::ETS_COUNT-1; i>=video::ETS_TEXTURE_0; --i)
		Driver->setTransform((video::E_TRANSFORMATION_STATE)i, core::IdentityMatrix);

	Driver->setAllowZWriteOnTransparent(Parameters.getAttributeAsBool(ALLOW_ZWRITE_ON_TRANSPARENT));

	OnAnimate(os::Timer::getTime());

	// the active camera first: culling needs a consistent view
	camWorldPos.set(0,0,0);
	if (ActiveCamera)
	{
		ActiveCamera->render();
		camWorldPos = ActiveCamera->getAbsolutePosition();
	}

	OnRegisterSceneNode();

	if (LightManager)
		LightManager->OnPreRender(LightList);

	// sorted once here, so that callers copy the lists in drawing order;
	// a list is sorted only when it changed and has more than one entry
	SolidNodeList.sort();
	TransparentNodeList.sort();
	TransparentEffectNodeList.sort();
}


void CSceneManager::drawCameraStage()
{
	beginRenderStage(ESNRP_CAMERA);
	for (u32 i=0; i<CameraList.size(); ++i)
		CameraList[i]->render();
	CameraList.set_used(0);
	endRenderStage();
}


void CSceneManager::drawLightStage()
{
	beginRenderStage(ESNRP_LIGHT);
	if (!LightManager)
	{
		// nearest lights first
		core::vector3df cameraPosition(0, 0, 0);
		if (ActiveCamera)
			cameraPosition = ActiveCamera->getAbsolutePosition();

		core::array<DistanceNodeEntry> sortedLights;
		sortedLights.set_used(LightList.size());
		for (u32 i=0; i<LightList.size(); ++i)
			sortedLights[i].setNodeAndDistanceFromPosition(LightList[i], cameraPosition);
		sortedLights.set_sorted(false);
		sortedLights.sort();
		for (u32 i=0; i<LightList.size(); ++i)
			LightList[i] = sortedLights[i].Node;
	}

	Driver->deleteAllDynamicLights();
	Driver->setAmbientLight(AmbientLight);

	u32 maxLights = LightList.size();
	if (!LightManager)
		maxLights = core::min_(Driver->getMaximalDynamicLightAmount(), maxLights);
	for (u32 i=0; i<maxLights; ++i)
		LightList[i]->render();
	endRenderStage();
}


void CSceneManager::drawSkyBoxStage()
{
	beginRenderStage(ESNRP_SKY_BOX);
	renderNodes(SkyBoxList, LightManager);
	SkyBoxList.set_used(0);
	endRenderStage();
}


void CSceneManager::drawSolidStage()
{
	beginRenderStage(ESNRP_SOLID);
	renderNodes(SolidNodeList, LightManager);
	endRenderStage();
}


void CSceneManager::drawShadowStage()
{
	beginRenderStage(ESNRP_SHADOW);
	renderNodes(ShadowNodeList, LightManager);
	if (!ShadowNodeList.empty())
		Driver->drawStencilShadow(true, ShadowColor, ShadowColor, ShadowColor, ShadowColor);
	ShadowNodeList.set_used(0);
	endRenderStage();
}


void CSceneManager::drawTransparentStage()
{
	beginRenderStage(ESNRP_TRANSPARENT);
	renderNodes(TransparentNodeList, LightManager);
	endRenderStage();
}


void CSceneManager::drawTransparentEffectStage()
{
	beginRenderStage(ESNRP_TRANSPARENT_EFFECT);
	renderNodes(TransparentEffectNodeList, LightManager);
	endRenderStage();
}


//! Closes the frame: counts, empties the lists, deletes queued nodes.
void CSceneManager::drawEndStage()
{
	if (LightManager)
		LightManager->OnPostRender();

	Parameters.setAttribute("drawn_solid", (s32) SolidNodeList.size());
	SolidNodeList.set_used(0);
	Parameters.setAttribute("drawn_transparent", (s32) TransparentNodeList.size());
	TransparentNodeList.set_used(0);
	Parameters.setAttribute("drawn_transparent_effect", (s32) TransparentEffectNodeList.size());
	TransparentEffectNodeList.set_used(0);

	LightList.set_used(0);
	clearDeletionList();
}

} // end namespace scene
} // end namespace irr
