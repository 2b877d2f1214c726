//VORN_PP:D:TEX_NORM:#define USE_TEX_NORMAL
//VORN_PP:D:TEX_SPEC:#define USE_TEX_SPECULAR
//VORN_PP:D:TEX_GLOS:#define USE_TEX_GLOSSINESS
//VORN_PP:D:DOF:#define USE_DOF
// Light pre-pass depth pass: view-space normal, specular level and
// glossiness to the normal buffer; linear depth and blur factor to the
// depth buffer.
//
// [VORN_BEGIN]
//function vertexMain : VertexShaderFunction
//function pixelMain : PixelShaderFunction
//config baseMaterial : solid
//float4x4 WorldViewProjection: WorldViewProjectionTranspose;
//float4x4 WorldView: WorldViewTranspose;
//float fDepthFactor : ZFarValue; pixel
//VORN_PP:D:TEX_NORM://float fBumpiness : Surface_Bump; pixel
//VORN_PP:U:TEX_SPEC://float fSpecular : Surface_Specularity; pixel
//VORN_PP:U:TEX_GLOS://float fGlossiness : Surface_Glossiness; pixel
//VORN_PP:D:DOF://float d_far :    1000; pixel
//VORN_PP:D:DOF://float d_focus :  360; pixel
//VORN_PP:D:DOF://float d_near :   80; pixel
//VORN_PP:D:DOF://float far_clamp : 1; pixel
// [VORN_END]

float4x4 WorldViewProjection;
float4x4 WorldView;
float fDepthFactor;

#ifdef USE_TEX_NORMAL
float fBumpiness;
sampler2D NormalMap;
#endif
#ifdef USE_TEX_SPECULAR
sampler2D SpecularMap;
#else
float fSpecular;
#endif
#ifdef USE_TEX_GLOSSINESS
sampler2D GlossinessMap;
#else
float fGlossiness;
#endif
#ifdef USE_DOF
float d_far;
float d_focus;
float d_near;
float far_clamp;
#endif

static const float NormalScale = 0.8;

struct VS_INPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
    float3 Normal   : NORMAL;
    float4 Tangent  : TEXCOORD1;
};

struct VS_OUTPUT
{
    float4 Position : POSITION;
    float2 TexCoord : TEXCOORD0;
    float3 Normal   : TEXCOORD1;
    float3 Tangent  : TEXCOORD2;
    float3 Binormal : TEXCOORD3;
    float  Depth    : TEXCOORD4;
};

VS_OUTPUT VertexShaderFunction(VS_INPUT input)
{
    VS_OUTPUT output;
    float4 viewPosition = mul(input.Position, WorldView);
    output.Position = mul(input.Position, WorldViewProjection);
    output.Position.z += 0.00001;
    output.TexCoord = input.TexCoord;
    output.Normal = normalize(mul(input.Normal, (float3x3)WorldView));
    output.Tangent = normalize(mul(input.Tangent.xyz, (float3x3)WorldView));
    output.Binormal = normalize(cross(output.Normal, output.Tangent) * input.Tangent.w);
    output.Depth = viewPosition.z;
    return output;
}

struct PS_INPUT
{
    float2 TexCoord : TEXCOORD0;
    float3 Normal   : TEXCOORD1;
    float3 Tangent  : TEXCOORD2;
    float3 Binormal : TEXCOORD3;
    float  Depth    : TEXCOORD4;
};

struct PS_OUTPUT
{
    float4 Normal : COLOR0;
    float4 Depth  : COLOR1;
};

float2 encodeNormal(float3 n)
{
    return n.xy / (n.z + 1) / NormalScale * 0.5 + 0.5;
}

#ifdef USE_DOF
float blurFactor(float depth)
{
    float f;
    if (depth < d_focus)
        f = (depth - d_focus) / (d_focus - d_near);
    else
        f = clamp((depth - d_focus) / (d_far - d_focus), 0, far_clamp);
    return f * 0.5 + 0.5;
}
#endif

PS_OUTPUT PixelShaderFunction(PS_INPUT input)
{
    PS_OUTPUT output;
#ifdef USE_TEX_NORMAL
    float3 flat = float3(0.5, 0.5, 1);
    float3 m = flat + (tex2D(NormalMap, input.TexCoord).xyz - flat) * (fBumpiness / 4);
    m = m * 2 - 1;
    float3 normal = -(input.Normal * m.z + input.Tangent * m.x - input.Binormal * m.y);
#else
    float3 normal = -input.Normal;
#endif
    output.Normal.xy = encodeNormal(normalize(normal));
#ifdef USE_TEX_SPECULAR
    output.Normal.z = tex2D(SpecularMap, input.TexCoord).r;
#else
    output.Normal.z = fSpecular;
#endif
#ifdef USE_TEX_GLOSSINESS
    output.Normal.w = tex2D(GlossinessMap, input.TexCoord).r;
#else
    output.Normal.w = fGlossiness;
#endif
    output.Depth = float4(input.Depth / fDepthFactor, 0, 1, 1);
#ifdef USE_DOF
    output.Depth.g = blurFactor(input.Depth);
#endif
    return output;
}
