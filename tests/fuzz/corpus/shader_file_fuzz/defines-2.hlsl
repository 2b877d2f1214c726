2// [VORN_BEGIN]
//function vertexMain : VS
//function pixelMain : PS
//config baseMaterial : transparent_add_color
//config tangents
//texture 0 color.png
//texture 4 sky.png CUBE
//float4x4 WVP : WorldViewProjection;
//float fSpecular : Surface_Specularity; pixel
//float2 SpotlightAngles : 0.8,0.7; pixel
//floatN w : 1,2,3,4,5,6,7
//VORN_PP:D:LIGHTS://float3 LightPos : LightPos0; both
//VORN_PP:U:BUMP://float k : 2; vertex
// [VORN_END]
float4x4 WVP;
float4 VS(float4 p : POSITION) : POSITION { return mul(p, WVP); }
float4 PS() : COLOR { return 1; }
